/*
 * Sends a project's pictures to the workshop service in one request each, with a group id shared
 * by the pictures of a choice. A choice from the dialog passes through publishChosen, which holds
 * its group id in m_sent until the send succeeds, and then through publishStored. A choice from
 * the camera waits in m_pendingDummies, listing file paths where image ids would stand, until
 * publishPendingDummiesForPath is told that a path has become an image.
 */
#include "screens/projects/publishing/dummies_publishing.h"

#include "core/lists.h"
#include "core/text.h"
#include "screens/projects/project_views.h"
#include "widgets/media/dummies_publish_dialog.h"

namespace dizur {
namespace {

QList<DummiesPublishCandidate> candidatesOf(const ProjectSession& session)
{
    // Images without an id are dropped first, because the body dereferences the id.
    return mapped(filtered(session.images, &ProjectImage::id), [&](const ProjectImage& image) {
        const QString id = intText(*image.id());
        return DummiesPublishCandidate{
            id, image.caption(u"Projektbild "_s + id), projectThumbnail(session, image, 320)()};
    });
}

} // namespace

Task<> DummiesPublishing::publishDummies(ProjectImage image)
{
    if (!m_workspace.isServer() || !image.id())
        co_return;
    // Sent from the dialog, so that a failure keeps the title, the note and the pictures chosen for another press.
    const auto choice = co_await showDummiesPublishDialog(m_workspace.page, candidatesOf(m_workspace),
        image.caption(u"Verkligt exempel från projekt"_s), intText(*image.id()),
        [this](DummiesPublishDraft chosen) { return publishChosen(chosen); });
    if (choice && m_workspace.page.isShown())
        m_workspace.page.showMessage(
            imageCountText(choice->imageIds.size()) + u" publicerade till Användarupplevelser."_s);
}

Task<> DummiesPublishing::publishChosen(DummiesPublishDraft choice)
{
    const auto busy = m_workspace.busy.hold();
    // An equal choice sent again after a failure keeps its group id, while one that differs gets a
    // new id.
    if (!m_sent || m_sent->choice != choice)
        m_sent = PendingDummiesPublication{newUuid(), choice};
    co_await UnclearWrite::after(
        publishStored(choice, m_sent->groupId), [this] { return m_workspace.load(); }, UnclearWrite::stored);
    // Reached only when nothing above threw, so a failed send leaves m_sent for the next press.
    m_sent.reset();
    co_await m_workspace.load();
}

void DummiesPublishing::queueCameraDummies(const DummiesPublishDraft& choice)
{
    if (m_workspace.isServer() && !choice.imageIds.isEmpty())
        m_pendingDummies.append({newUuid(), choice});
}

Task<> DummiesPublishing::publishPendingDummiesForPath(QString path, Id imageId)
{
    const auto due =
        filtered(m_pendingDummies, [&](const auto& pending) { return pending.choice.imageIds.contains(path); });
    // The loop runs over a copy, since m_pendingDummies can grow during the wait. The entries are
    // therefore found again by group id.
    for (const PendingDummiesPublication& publication : due) {
        co_await publish(imageId, publication.choice, publication.groupId);
        // The path is struck off only after publish has returned. A choice waiting for a.jpg and
        // b.jpg keeps b.jpg after the first upload, and is removed once that is sent too.
        for (PendingDummiesPublication& pending : m_pendingDummies) {
            if (pending.groupId == publication.groupId)
                pending.choice.imageIds.removeAll(path);
        }
        m_pendingDummies.removeIf([](const auto& pending) { return pending.choice.imageIds.isEmpty(); });
    }
}

Task<> DummiesPublishing::publishStored(DummiesPublishDraft choice, QString groupId)
{
    const QStringList ids = choice.imageIds;
    for (qsizetype index = 0; index < ids.size(); ++index) {
        const std::optional<Error> failure =
            co_await failureOf(publish(parseInteger(ids[index]).value(), choice, groupId));
        if (!failure)
            continue;
        if (ids.size() == 1)
            throw *failure;
        // What was published before it stays so: the failure says so, and which were not sent.
        const auto name = [&](const QString& id) {
            const auto image = std::ranges::find(m_workspace.images, parseInteger(id), &ProjectImage::id);
            return image == m_workspace.images.end() ? u"Projektbild "_s + id : image->caption(u"Projektbild "_s + id);
        };
        // The first failure ends the loop. With four ids and a failure at index 2, the message
        // counts 2 as published, names the third with its reason and lists the fourth as not sent.
        QString told =
            index == 0 ? QString() : intText(index) + u" av "_s + imageCountText(ids.size()) + u" publicerades."_s;
        told = joinSentences(told, name(ids[index]) + u": "_s + failure->message());
        if (const QStringList unsent = mapped(ids.mid(index + 1), name); !unsent.isEmpty())
            told = joinSentences(told, u"Skickades inte: "_s + unsent.join(u", "_s));
        throw failure->rephrased(sentence(told));
    }
}

Task<> DummiesPublishing::publish(Id imageId, DummiesPublishDraft choice, QString groupId)
{
    co_await m_workspace.api().workshop().publishProjectImageToDummies(
        m_workspace.projectId(), imageId, {choice.title, choice.category, choice.comment, groupId});
}

} // namespace dizur
