/*
 * Paints the blocks on A4 pages with QPdfWriter and then appends an update to the finished bytes
 * that replaces the document information. Marks are in points and are scaled by textScale, which
 * the writer's resolution matches, so that the enlarged text layouts come out at their true size.
 * Pictures counts the uses of each picture before the painting starts, and paint() must then take
 * a picture once for each of its marks.
 */
#include "services/projects/pdf_output.h"

#include "core/error.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/images.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

namespace dizur {
namespace {

Error writeError()
{
    return Error(u"PDF-filen kunde inte skapas."_s);
}

/// The writer embeds a picture once only if it is handed the same QImage each time. So each is decoded at its first
/// use, no larger than it is printed, and is dropped after its last.
class Pictures {
public:
    explicit Pictures(const QList<PdfBlock>& pages)
    {
        for (const PdfBlock& page : pages) {
            for (const PdfMark& mark : page.marks) {
                if (const auto* picture = std::get_if<PdfMark::Picture>(&mark.content))
                    expect(*picture, mark.area.size());
            }
        }
    }

    QImage take(const PdfMark::Picture& picture)
    {
        Entry& entry = m_entries[picture.bytes.constData()];
        if (entry.image.isNull())
            entry.image = onWhite(decodeImage(picture.bytes, entry.pixels));
        // With two uses, the first call returns the image and keeps it, and the second hands it
        // over and leaves the entry empty.
        return --entry.uses > 0 ? entry.image : std::exchange(entry.image, {});
    }

private:
    struct Entry {
        QSize pixels{1, 1};
        int uses = 0;
        QImage image;
    };

    void expect(const PdfMark::Picture& picture, QSizeF size)
    {
        constexpr double pixelsPerPoint = 3; // 216 to the inch
        Entry& entry = m_entries[picture.bytes.constData()];
        // Covers the largest use: a picture drawn at 100 by 50 and at 200 by 100 points is decoded
        // for 600 by 300 pixels.
        entry.pixels = entry.pixels.expandedTo((size * pixelsPerPoint).toSize());
        ++entry.uses;
    }

    static QImage onWhite(QImage image)
    {
        if (image.hasAlphaChannel()) {
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            // Paints the white behind the pixels that are already there. The conversion to RGB888
            // then loses nothing, as no transparency is left.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
            painter.fillRect(image.rect(), Qt::white);
        }
        return image.convertToFormat(QImage::Format_RGB888);
    }

    // The key is the address of the bytes, not their content. Copies of a QByteArray share it, but
    // equal bytes that were loaded twice are two pictures. The pages must outlive this object, or
    // the addresses mean nothing.
    QHash<const char*, Entry> m_entries;
};

void paint(QPainter& painter, const PdfMark& mark, Pictures& pictures)
{
    constexpr double scale = PdfMark::textScale;
    const QRectF area(mark.area.topLeft() * scale, mark.area.size() * scale);
    if (const auto* line = std::get_if<PdfMark::Line>(&mark.content)) {
        painter.setPen(QColor(line->grey, line->grey, line->grey));
        line->layout->lineAt(line->index).draw(&painter, area.topLeft());
    } else if (const auto* box = std::get_if<PdfBox>(&mark.content)) {
        painter.setPen(box->border.alpha() > 0 ? QPen(box->border, 0.5 * scale) : QPen(Qt::NoPen));
        painter.setBrush(box->fill.alpha() > 0 ? QBrush(box->fill) : QBrush());
        painter.drawRoundedRect(area, box->radius * scale, box->radius * scale);
    } else {
        painter.drawImage(area, pictures.take(std::get<PdfMark::Picture>(mark.content)));
    }
}

QByteArray paintPages(const QList<PdfBlock>& pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // 720 units to the inch make one unit a tenth of a point.
    writer.setResolution(qRound(72 * PdfMark::textScale));
    // Without margins the origin is the corner of the paper, which is where the blocks are placed
    // from.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}));

    Pictures pictures(pages);
    QPainter painter;
    if (!painter.begin(&writer))
        throw writeError();
    for (const PdfBlock& page : pages) {
        // The writer already has its first page when painting begins, so a new one is asked for
        // only before the later ones.
        if (&page != &pages.first() && !writer.newPage())
            throw writeError();
        for (const PdfMark& mark : page.marks)
            paint(painter, mark, pictures);
    }
    // The writer completes the file when painting ends, so the buffer is read only after this.
    if (!painter.end())
        throw writeError();
    return buffer.data();
}

// A hexadecimal string in UTF-16 with a byte order mark needs no escaping and is plain ASCII: "Å"
// becomes <FEFF00c5>.
QString pdfString(const QString& text)
{
    QString hex = u"<FEFF"_s;
    for (const QChar unit : text)
        hex += QString::number(unit.unicode(), 16).rightJustified(4, u'0');
    return hex + u'>';
}

/// QPdfWriter cannot set an author or a subject. The format lets an appended update replace the whole dictionary.
void replaceInformation(QByteArray& pdf, const PdfInformation& information)
{
    // Captures the entries of the trailer, the object number of the information dictionary, and
    // the offset of the cross-reference table.
    static const QRegularExpression ending = pattern(uR"((?s)trailer\s*<<(.*/Info (\d+) 0 R.*)>>\s*startxref\s*(\d+))");
    const QRegularExpressionMatch trailer = ending.match(QString::fromLatin1(pdf.mid(pdf.lastIndexOf("trailer"))));
    if (!trailer.hasMatch())
        throw writeError();
    const QString number = trailer.captured(2);

    const qint64 objectOffset = pdf.size();
    // Reuses the old object number, so the /Info reference in the copied trailer leads to this
    // newer object.
    pdf += u"%1 0 obj\n<< /Title %2 /Author %3 /Subject %4 /Creator %5 /CreationDate (D:%6Z) >>\nendobj\n"_s
               .arg(number, pdfString(information.title), pdfString(information.author), pdfString(information.subject),
                   pdfString(information.creator), information.created.toUtc().format(u"yyyyMMddHHmmss"))
               .toLatin1();
    // An offset in the table has exactly ten digits. /Prev leads to the old table for all other
    // objects, and pdf.size() is read before the text is appended, so it is where this table
    // starts.
    pdf += u"xref\n0 1\n0000000000 65535 f \n%1 1\n%2 00000 n \ntrailer\n<<%3/Prev %4\n>>\nstartxref\n%5\n%%EOF\n"_s
               .arg(number, paddedText(objectOffset, 10), trailer.captured(1), trailer.captured(3), intText(pdf.size()))
               .toLatin1();
}

} // namespace

QByteArray writePdf(const QList<PdfBlock>& pages, const PdfInformation& information)
{
    QByteArray pdf = paintPages(pages);
    replaceInformation(pdf, information);
    return pdf;
}

} // namespace dizur
