/*
 * Derives what is shown from a filled preview: a Swedish label for an entry's evidence, and counts
 * of attachments by extension.
 */
#include "models/projects/repair_bundle_preview.h"

#include "core/text.h"

namespace dizur {
namespace {

qsizetype countOf(const QList<RepairPreviewMedia>& media, const QStringList& extensions)
{
    return std::ranges::count_if(
        media, [&](const RepairPreviewMedia& file) { return extensions.contains(file.extension()); });
}

} // namespace

QString RepairPreviewEntry::evidenceLabel() const
{
    static const QHash<QString, QString> labels{{u"observed"_s, u"Observerat"_s},
        {u"reported"_s, u"Användarrapporterat"_s}, {u"verified"_s, u"Verifierat"_s}, {u"hypothesis"_s, u"Hypotes"_s},
        {u"proposed"_s, u"Föreslaget – ej utfört"_s}};
    // "unknown" has no entry of its own and gets its label here, as does any other unlisted value.
    return labels.value(evidenceStatus, u"Okänt"_s);
}

QString RepairPreviewMedia::extension() const
{
    // "media/Foto.JPG" gives ".jpg"; a path without a point gives an empty text, which no count
    // includes.
    const qsizetype point = path.lastIndexOf(u'.');
    return point < 0 ? QString() : path.mid(point).toLower();
}

qsizetype RepairBundlePreview::imageCount() const
{
    return countOf(media, {".png", ".jpg", ".jpeg", ".webp", ".gif"});
}

// Text and table files such as ".csv" fall in none of the three counts.
qsizetype RepairBundlePreview::diagramCount() const
{
    return countOf(media, {".svg", ".dxf", ".stl", ".step", ".bdv"});
}

qsizetype RepairBundlePreview::pdfCount() const
{
    return countOf(media, {".pdf"});
}

} // namespace dizur
