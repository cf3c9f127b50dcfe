/*
 * Makes the pieces that the project screens share: bands, form fields, the offline banner and
 * list, and the sources of project pictures. What can change while a view is shown is passed as a
 * closure or a reference and read when needed, so the caller's objects must live as long as the
 * view. The check of a project's name has two halves: requireProjectName() sets the flag that
 * projectNameField() reads.
 */
#include "screens/projects/project_views.h"

#include "screens/projects/project_session.h"
#include "services/api/server_reachability.h"
#include "services/offline/offline_project_media_cache.h"
#include "widgets/kit/kit.h"

namespace dizur {

View band(Insets insets, const View& content)
{
    return column({view(content).width(projectContentWidth).align(Qt::AlignHCenter)}).padding(insets);
}

FieldView journalTypeChoice(QString& type)
{
    return dropdown(u"Typ"_s, type, choiceOptions(journalEntryTypeChoices()));
}

QString savedTimeText(std::optional<Timestamp> time)
{
    return time ? time->localMinuteText() : u"okänd tid"_s;
}

AnyView offlineNotice(const QString& serverUrl, Text message, Action retry)
{
    // The reason is asked for each time the text is made, and stands on a line of its own below
    // the message.
    const auto withReason = [serverUrl, message] {
        const QString refusal = offlineReason(serverUrl, {});
        return refusal.isEmpty() ? message() : message() + u'\n' + refusal;
    };
    return padded({16, 8},
        banner(Tone::WarningContainer, Icon::WifiOff, withReason, textButton(u"Försök igen"_s, std::move(retry))));
}

View offlineMetadata(const ProjectSession& session, const QString& heading, Callback<QList<MetadataRow>()> rows,
    Callback<View(qsizetype)> trailing)
{
    const QString note = u"Den här delen visar en sparad läskopia av metadata. Video och övriga dokument har ännu "
                         "ingen generell offlinecache."_s;
    const auto recordRow = [trailing](const MetadataRow& row, qsizetype index) {
        const RowView shown = listRow(row.title).subtitle(row.createdAt);
        // Without a `trailing` callback the row is left plain, as an empty one cannot be called.
        return (trailing ? shown.trailing(trailing(index)) : shown).asCard();
    };
    // Copies the heading, note and callbacks, because the builder runs again after this function
    // has returned.
    const auto list = [=] {
        return virtualList(rows(), recordRow)
            .contentWidth(projectContentWidth)
            .header(column({title(heading), text(note).muted()}));
    };
    return rebuildOn([&session] { return session.revision(); }, list);
}

PictureSource projectPictureFile(const ProjectSession& session, const ProjectImage& image)
{
    return session.isServer() ? PictureSource() : PictureSource::file(image.path());
}

Value<PictureSource> projectThumbnail(const ProjectSession& session, const ProjectImage& image, int size)
{
    // A local picture comes from its file. A server record without an id cannot be asked for and
    // gets an empty source.
    if (!session.isServer() || !image.id())
        return projectPictureFile(session, image);
    const Id project = session.projectId();
    const Id id = *image.id();
    // With the revision added below, image 42 at size 300 in revision 7 is
    // "project-image:42:300:7".
    const QString name = u"project-image:%1:%2:"_s.arg(id).arg(size);
    return [&session, project, id, size, name]() -> PictureSource {
        // Copies the settings and mode, so a started fetch does not depend on the session.
        const auto load = [settings = session.settings(), offline = session.isOffline(), project, id, size] {
            return offline ? OfflineProjectMediaCache(settings).readImage(project, id)
                           : ApiService(settings).projects().projectImageThumbnailBytes(project, id, size);
        };
        return {name + intText(session.revision()), load};
    };
}

TextFieldView projectNameField(QString& name, const bool& refused)
{
    // The mark goes away as soon as the name is no longer blank, even though `refused` stays set
    // until the next try.
    return textField(u"Projektnamn"_s, name).autofocus().error([&name, &refused] {
        return refused && isBlank(name) ? u"Obligatoriskt"_s : QString();
    });
}

void requireProjectName(const QString& name, bool& refused)
{
    refused = isBlank(name);
    if (refused)
        throw RefusedInput(u"Ge projektet ett namn."_s, {&name});
}

} // namespace dizur
