#pragma once

#include "core/timestamp.h"
#include "models/projects/project_image.h"
#include "widgets/kit/fields.h"
#include "widgets/kit/picture.h"

// Small pieces that the project screens share.
namespace dizur {

class ProjectSession;

QList<Option<QString>> choiceOptions(std::span<const ProjectChoice> choices);
FieldView journalTypeChoice(QString& type);

QString savedTimeText(std::optional<Timestamp> time);
/// The banner of a saved copy, with "Försök igen".
AnyView offlineNotice(Text message, Action retry);

/// A read-only list of the read copy's records, each with its time.
View offlineMetadata(const QString& heading, Value<JsonList> rows, Callback<QString(const Json&)> rowTitle);

/// The picture from wherever the session has it, asked of the server at `size`. Each reload fetches it anew.
Value<PictureSource> projectThumbnail(const ProjectSession& session, const ProjectImage& image, int size);

} // namespace dizur
