/*
 * Words what a package holds, and turns the user's ticks into the body of the import request,
 * together with the token of the preview they were made from.
 */
#include "models/printing/three_d_import.h"

namespace dizur {

QString ThreeDPackagePart::details() const
{
    return u"Revisioner: %1 · %2 filer"_s.arg(m_json["revisions"].texts().join(u", "), m_json["files"].text(u"–"_s));
}

QString ThreeDPackagePreview::countsText() const
{
    const auto count = [this](const char* key) { return m_json["counts"][key].text(u"–"_s); };
    return u"%1 originalfiler · %2 fysiska prov · %3 slicerprognoser · %4 lärdomar · %5 mätningar"_s.arg(
        count("files"), count("physical_tests"), count("slicer_estimates"), count("lessons"), count("measurements"));
}

// Keeps each key at most once, so ticking a part twice changes nothing. A part that is unticked
// and ticked again moves to the end.
void ThreeDImportChoice::select(const QString& partKey, bool selected)
{
    if (!selected)
        partKeys.removeAll(partKey);
    else if (!partKeys.contains(partKey))
        partKeys.append(partKey);
}

Json ThreeDImportChoice::toJson(const ThreeDPackagePreview& preview) const
{
    Json body = Json::object({{"token", preview.token()}});
    // A new project is expressed by leaving project_id out; the 0 of newProject is not sent.
    if (targetId != newProject)
        body.set("project_id", targetId);
    return body.merge(Json::object({
        {"selected_parts", Json::arrayOf(partKeys)},
        {"include_files", files},
        {"include_prints", prints},
        {"include_tests", tests},
        {"include_lessons", lessons},
        {"include_measurements", measurements},
    }));
}

} // namespace dizur
