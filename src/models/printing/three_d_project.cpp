#include "models/printing/three_d_project.h"

#include "core/text.h"

#include <map>

namespace dizur {

QString printFormatName(PrintFormat format)
{
    return format == PrintFormat::Stl ? u"STL"_s : u"3MF"_s;
}

QList<ThreeDFile> ThreeDRevision::files(PrintFormat format) const
{
    const QString ending = u'.' + printFormatName(format).toLower();
    return filtered(files(), [&](const ThreeDFile& file) { return file.name().toLower().endsWith(ending); });
}

std::optional<ThreeDFile> ThreeDRevision::primary(PrintFormat format) const
{
    const QList<ThreeDFile> candidates = files(format);
    if (candidates.size() == 1)
        return candidates.first();
    const std::optional<Id> chosen = m_json["primary_files"][printFormatName(format).toLower()].optTruncated();
    return firstWhere(candidates, [&](const ThreeDFile& file) { return file.id() == chosen; });
}

qsizetype ThreeDRevision::printFileCount() const
{
    return files(PrintFormat::Stl).size() + files(PrintFormat::ThreeMf).size();
}

std::optional<ThreeDImage> ThreeDPart::thumbnail() const
{
    if (m_json["thumbnail_file_id"].isNull())
        return std::nullopt;
    return imageFrom("thumbnail_file_id", "thumbnail_file_size", "thumbnail_file_sha256");
}

std::optional<ThreeDRevision> ThreeDPart::newestPrintable() const
{
    return firstWhere(revisions(), &ThreeDRevision::hasPrintFile);
}

QString ThreeDPart::fileSummary() const
{
    using enum ThreeDFileGroup;
    const QList<ThreeDRevision> all = revisions();
    std::map<ThreeDFileGroup, qsizetype> counts;
    for (const ThreeDRevision& revision : all) {
        for (const ThreeDFile& file : revision.files())
            ++counts[file.group()];
    }
    return u"%1 revisioner · %2 bilder · %3 utskriftsfiler · %4 CAD/kod"_s.arg(
        intText(all.size()), intText(counts[Images]), intText(counts[PrintFiles]), intText(counts[Cad] + counts[Code]));
}

std::optional<ThreeDImage> ThreeDProject::cover() const
{
    if (m_json["cover_file_id"].isNull())
        return std::nullopt;
    return imageFrom("cover_file_id", "cover_file_size", "cover_file_sha256");
}

QList<ThreeDLibraryHit> searchModelLibrary(const QList<ThreeDLibraryHit>& library, const QString& search)
{
    const QString query = trim(search).toLower();
    const auto matches = [&](const ThreeDPart& part) {
        return (part.name() + u' ' + part.description()).toLower().contains(query);
    };
    QList<ThreeDLibraryHit> hits;
    for (const ThreeDLibraryHit& entry : library) {
        if (entry.project.matches(query))
            hits.append(entry);
        else if (const QList<ThreeDPart> parts = filtered(entry.parts, matches); !parts.isEmpty())
            hits.append({entry.project, parts});
    }
    return hits;
}

} // namespace dizur
