/*
 * Takes a component from photos to a journal entry by way of an AI proposal. Photos are gathered
 * first, analyze fills in review from them, and saveToJournal writes the summary and the pictures
 * as one segment. Adding photos drops the proposal, since it was made from the old set. The steps
 * that wait for the camera, the picker or the server start only when idle.
 */
#include "screens/projects/identify/component_identification.h"

#include "core/text.h"
#include "platform/pickers.h"
#include "screens/projects/journal/journal_writes.h"
#include "widgets/media/workshop_camera_dialog.h"

namespace dizur {

Task<> ComponentIdentification::takePhotos()
{
    if (!isIdle())
        co_return;
    addPhotos(
        co_await WorkshopCameraDialog::captureMany(m_workspace.page, u"Identifiera komponent i projekt"_s, maxPhotos));
}

Task<> ComponentIdentification::pickPhoto()
{
    if (!isIdle())
        co_return;
    if (const std::optional<QString> path = co_await Pickers::get().pickImage())
        addPhotos({*path});
}

void ComponentIdentification::clear()
{
    m_photos.clear();
    clearProposal();
}

Task<> ComponentIdentification::analyze()
{
    if (!isIdle() || m_photos.isEmpty())
        co_return;
    const auto analyzing = m_analyzing.hold();
    // The old proposal goes before the call, so that a failure does not leave its error beside an
    // outdated answer.
    clearProposal();
    try {
        const StockApi server = m_workspace.api().stock();
        review = ComponentReview::of(co_await (m_photos.size() == 1 ? server.identifyComponent(m_photos.first())
                                                                    : server.identifyComponentMulti(m_photos)));
    } catch (const Error& error) {
        m_error = u"AI-identifieringen misslyckades: "_s + error.text();
    }
}

Task<> ComponentIdentification::saveToJournal()
{
    if (!hasProposal() || !isIdle() || m_workspace.busy)
        co_return;
    if (isBlank(review.name)) {
        m_error = u"Granska och ange ett komponentnamn innan du sparar."_s;
        co_return;
    }
    const auto saving = m_saving.hold();
    // The text comes first, then one block per photo: two photos make three blocks.
    QList<JournalDraftBlockData> blocks{{.text = summary()}};
    for (const QString& photo : std::as_const(m_photos))
        blocks.append({.imagePath = photo, .isInline = true});
    if (const SegmentSaved saved = co_await saveJournalSegment(m_workspace, u"finding"_s, blocks);
        saved != SegmentSaved::Yes) {
        m_error = saved == SegmentSaved::Unknown
            ? u"Journalposten kan redan vara sparad – kontrollera arbetsjournalen innan du sparar igen."_s
            : u"Journalposten kunde inte sparas. Kontrollera felmeddelandet och försök igen."_s;
        // Photos and review are kept here, so that the user can try again; they are cleared only
        // after a confirmed save.
        co_return;
    }
    clear();
    m_workspace.section = ProjectSection::Journal;
    m_workspace.page.showMessage(u"Identifieringen och dess bilder har sparats i arbetsjournalen."_s, 24h);
}

void ComponentIdentification::addPhotos(const QStringList& paths)
{
    // With nothing to add, the current proposal stays.
    if (paths.isEmpty())
        return;
    clearProposal();
    for (const QString& path : paths) {
        // Past the limit the rest is dropped: with one place left and three new paths, only the
        // first is kept. A photo already held takes no second place.
        if (m_photos.size() < maxPhotos && !m_photos.contains(path))
            m_photos.append(path);
    }
}

void ComponentIdentification::clearProposal()
{
    review = {};
    m_error.clear();
}

} // namespace dizur
