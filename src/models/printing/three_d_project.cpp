/*
 * Reads files, pictures and summaries out of a 3D project's JSON records on demand, and builds a
 * searchable copy of the model library. The lower-case format name serves both as file ending and
 * as key, so the file lists, the primary file and the print file count rest on the same names. The
 * index keeps three lists that belong together by position: the constructor fills them side by
 * side, and search() reads the same place in each.
 */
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
    // A lone candidate wins even if the record names another id. The stored choice is read only
    // when there are none or several.
    if (candidates.size() == 1)
        return candidates.first();
    const std::optional<Id> chosen = m_json["primary_files"][printFormatName(format).toLower()].optTruncated();
    return firstWhere(candidates, [&](const ThreeDFile& file) { return file.id() == chosen; });
}

qsizetype ThreeDRevision::printFileCount() const
{
    // A name has a single ending, so no file is counted twice.
    return files(PrintFormat::Stl).size() + files(PrintFormat::ThreeMf).size();
}

std::optional<ThreeDImage> ThreeDPart::thumbnail() const
{
    // imageFrom() gives a missing id as -1, so without this check a part with no thumbnail would
    // seem to have a picture.
    if (m_json["thumbnail_file_id"].isNull())
        return std::nullopt;
    return imageFrom("thumbnail_file_id", "thumbnail_file_size", "thumbnail_file_sha256");
}

std::optional<ThreeDRevision> ThreeDPart::newestPrintable() const
{
    // Nothing is sorted here: the first match is the newest only when the revisions arrive newest
    // first.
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
    // Reading a group that no file had gives 0, since operator[] adds the missing key with a zero.
    return u"%1 revisioner · %2 bilder · %3 utskriftsfiler · %4 CAD/kod"_s.arg(
        intText(all.size()), intText(counts[Images]), intText(counts[PrintFiles]), intText(counts[Cad] + counts[Code]));
}

std::optional<ThreeDImage> ThreeDProject::cover() const
{
    if (m_json["cover_file_id"].isNull())
        return std::nullopt;
    return imageFrom("cover_file_id", "cover_file_size", "cover_file_sha256");
}

ThreeDModelIndex::ThreeDModelIndex(const QList<ThreeDProject>& projects)
{
    m_library.reserve(projects.size());
    m_projectTexts.reserve(projects.size());
    m_partTexts.reserve(projects.size());
    for (const ThreeDProject& project : projects) {
        const QList<ThreeDPart> parts = project.parts();
        m_library.append({project, parts});
        // The space keeps the two texts apart: title "ab" and goal "cd" do not match "bc".
        m_projectTexts.append((project.title() + u' ' + project.goal()).toLower());
        m_partTexts.append(
            mapped(parts, [](const ThreeDPart& part) { return (part.name() + u' ' + part.description()).toLower(); }));
    }
}

QList<ThreeDLibraryHit> ThreeDModelIndex::search(const QString& search) const
{
    const QString query = trim(search).toLower();
    // Shared rather than copied.
    if (query.isEmpty())
        return m_library;
    QList<ThreeDLibraryHit> hits;
    for (qsizetype i = 0; i < m_library.size(); ++i) {
        const ThreeDLibraryHit& entry = m_library[i];
        // A project that matches by itself keeps all its parts, and skipping the rest of the loop
        // keeps it from being added again.
        if (m_projectTexts[i].contains(query)) {
            hits.append(entry);
            continue;
        }
        QList<ThreeDPart> parts;
        for (qsizetype part = 0; part < entry.parts.size(); ++part) {
            if (m_partTexts[i][part].contains(query))
                parts.append(entry.parts[part]);
        }
        if (!parts.isEmpty())
            hits.append({entry.project, std::move(parts)});
    }
    return hits;
}

} // namespace dizur
