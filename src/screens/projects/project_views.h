#pragma once

#include "core/timestamp.h"
#include "models/projects/project_image.h"
#include "widgets/kit/fields.h"
#include "widgets/kit/layout.h"
#include "widgets/kit/picture.h"

// Small pieces that the project screens share.
namespace dizur {

class ProjectSession;

/// Every list and form of a project is this wide at most, so that the edges stay put from one section to the next.
constexpr int projectContentWidth = 1000;

/// Stays in sight above or below a list, and lines up with it.
View band(Insets insets, const View& content);

FieldView journalTypeChoice(QString& type);

QString savedTimeText(std::optional<Timestamp> time);
/// The banner of a saved copy of what `serverUrl` holds, with "Försök igen". It names this computer's refusal of the
/// server's certificate when that is why the copy is shown.
AnyView offlineNotice(const QString& serverUrl, Text message, Action retry);

/// A record of the read copy, as it is listed where it cannot be opened.
struct MetadataRow {
    QString title;
    QString createdAt;

    bool operator==(const MetadataRow&) const = default;
};

/// `trailing` makes, given a row's index, what the read copy still offers for that record.
View offlineMetadata(const ProjectSession& session, const QString& heading, Callback<QList<MetadataRow>()> rows,
    Callback<View(qsizetype)> trailing = {});

/// A local project's picture, read from its file. A server's record names no file on this computer: its `path` is the
/// server's own and could lead anywhere, a share of another computer included, so there it gives no picture.
PictureSource projectPictureFile(const ProjectSession& session, const ProjectImage& image);

/// The picture from wherever the session has it, asked of the server at `size`. Each reload fetches it anew.
Value<PictureSource> projectThumbnail(const ProjectSession& session, const ProjectImage& image, int size);

/// The name field of a project's form, marked while a refused save left it blank.
TextFieldView projectNameField(QString& name, const bool& refused);
/// Refuses a blank name in a project's form, which then stays open with all that was typed.
void requireProjectName(const QString& name, bool& refused);

} // namespace dizur
