/*
 * Lays a project report out on A4 pages and has writePdf turn them into a file. ReportLayout sends
 * the sections in reading order through one PdfFlow, and adds the footers once the flow is done,
 * since they state the number of pages. The service chooses the font families when it is made, and
 * each build uses a new layout that refers to the report without owning it.
 */
#include "services/projects/project_pdf_service.h"

#include "core/lists.h"
#include "core/text.h"
#include "models/projects/project_image.h"
#include "models/projects/project_report_texts.h"
#include "platform/clock.h"
#include "services/projects/pdf_output.h"

#include <QFontDatabase>
#include <QMarginsF>
#include <QRawFont>

namespace dizur {
namespace {

using namespace report;
using Images = QList<const ProjectPdfImage*>;

// Leaves 527.28 by 763.89 points, with the footer inside that height.
constexpr QRectF contentArea = QRectF({}, a4Points).marginsRemoved({34, 36, 34, 42});
constexpr double fullWidth = contentArea.width();
constexpr int muted = 97;

QColor grey(int level)
{
    return {level, level, level};
}

class ReportLayout {
public:
    // The page height is fixed before the number of pages is known, so it sets aside the footer
    // for page 9999 of 9999. A title that wraps makes the footer taller and the pages shorter.
    ReportLayout(const ProjectReport& report, const QStringList& families, std::function<bool(char32_t)> fontHas)
        : m_report(report),
          m_families(families),
          m_fontHas(std::move(fontHas)),
          m_heading(orElse(trim(report.project.title()), u"Projekt"_s)),
          m_flow(contentArea.height() - footer(9999, 9999).height)
    {
        for (const ProjectPdfImage& image : report.images) {
            // These pointers lead into report.images, so the report must stay unchanged and alive
            // as long as the layout.
            m_imageById.insert(image.id, &image);
            if (image.logEntryId)
                m_imagesByEntry[*image.logEntryId].append(&image);
        }
    }

    QList<PdfBlock> pages()
    {
        addHead();
        addTextSection(16, u"Mål"_s, m_report.project.goal());
        addTextSection(12, u"Grundanteckning"_s, m_report.project.notes());
        addTextSection(12, u"AI-sammanfattning"_s, m_report.project.aiSummary());
        addJournal();
        addConsumption();
        addVideos();
        addGallery();

        const QList<PdfBlock> bodies = m_flow.pages();
        QList<PdfBlock> pages;
        for (const PdfBlock& body : bodies) {
            const PdfBlock foot = footer(pages.size() + 1, bodies.size());
            // The footer is placed from the bottom up, so it ends at the same height on each page
            // even if it has fewer lines than were set aside.
            pages.append(PdfBlock()
                    .place(body, contentArea.left(), contentArea.top())
                    .place(foot, contentArea.left(), contentArea.bottom() - foot.height));
        }
        return pages;
    }

private:
    PdfBlock text(PdfText content, double width = fullWidth) const
    {
        content.text = pdfSafe(content.text, m_fontHas);
        return typeset(content, width, m_families);
    }

    PdfBlock footer(qsizetype page, qsizetype count) const
    {
        // However long the title is, the footer must leave room for the page.
        const QString title = collapseBlanks(truncate(m_heading, 400));
        const QString line = u"Dizur | "_s + title + u" | sida "_s + intText(page) + u'/' + intText(count);
        // The 8 points above the text count as part of the footer, which keeps a full page at that
        // distance from it.
        return PdfBlock().append(text({.text = line, .size = 8, .grey = 117, .alignment = Qt::AlignRight}), 8);
    }

    void addHead()
    {
        const Project& project = m_report.project;
        m_flow.add(text({m_heading, 24, true}));
        m_flow.addGap(5);
        m_flow.add(text({u"Projektrapport från Dizur"_s, 11}));
        m_flow.addGap(14);

        QList<PdfBlock> cells{
            infoCell(u"Status"_s, project.statusLabel()), infoCell(u"Projekttyp"_s, projectTypeLabel(project))};
        if (!isBlank(project.createdAt()))
            cells.append(infoCell(u"Skapat"_s, formatDate(project.createdAt())));
        if (!isBlank(project.updatedAt()))
            cells.append(infoCell(u"Senast ändrat"_s, formatDate(project.updatedAt())));
        // Two cells to a row. With three cells, value() gives an empty block beside the last one,
        // which adds neither marks nor height.
        for (qsizetype i = 0; i < cells.size(); i += 2) {
            m_flow.addGap(i > 0 ? 7 : 0);
            m_flow.add(cells[i].place(cells.value(i + 1), infoCellWidth + 12, 0));
        }
    }

    PdfBlock infoCell(const QString& label, const QString& value) const
    {
        constexpr double inset = 7;
        // The bold part takes in the colon and the space: "Status: " is 6 + 2 characters.
        const PdfBlock content =
            text({.text = label + u": "_s + value, .boldPrefix = label.size() + 2}, infoCellWidth - 2 * inset);
        // The box follows its text: one line of size 12 is 15.6 high, which gives 29.6 with the
        // inset above and below.
        return PdfBlock::box({infoCellWidth, content.height + 2 * inset}, {.fill = grey(245), .radius = 4})
            .place(content, inset, inset);
    }

    // The gap above is added before the heading and can vanish at the end of a page. The gap below
    // is added while the heading waits, so it stays between the rule and the first block of the
    // section.
    void addSectionTitle(double gapAbove, const QString& title, double gapBelow)
    {
        m_flow.addGap(gapAbove);
        m_flow.addHeading(text({title, 15, true}).append(PdfBlock::rule(fullWidth, 0.7, 158), 4));
        m_flow.addGap(gapBelow);
    }

    void addTextBlocks(const QString& content)
    {
        for (const QString& block : textBlocks(content)) {
            // A newline at the end would give an empty last line, on top of the gap that follows.
            m_flow.addParagraph(text({block.endsWith(u'\n') ? block.chopped(1) : block, 10.5}));
            m_flow.addGap(5);
        }
    }

    void addTextSection(double gapAbove, const QString& title, const QString& content)
    {
        if (isBlank(content))
            return;
        addSectionTitle(gapAbove, title, 4);
        addTextBlocks(content);
    }

    void addJournal()
    {
        if (!m_report.journal.isEmpty())
            addSectionTitle(18, u"Arbetsjournal"_s, 6);
        for (const JournalEntry& entry : inJournalOrder(m_report.journal)) {
            constexpr double dateWidth = 92;
            const PdfBlock date = text({formatDate(entry.createdAt()), 8.5, false, muted}, dateWidth);
            const PdfBlock type = text({entryTypeLabel(entry), 10, true}, fullWidth - dateWidth);
            // The date is set 1.5 lower because typeset puts a baseline one font size down: 1.5 +
            // 8.5 meets the 10 of the type.
            m_flow.addHeading(PdfBlock().place(date, 0, 1.5).place(type, dateWidth, 0));
            m_flow.addGap(3);
            addTextBlocks(entry.plainText());
            addEntryImages(imagesOf(entry));
            // The rule is 0.5 thick with 7 points above and below it, 14.5 in all. For an entry
            // with neither text nor images, this is also what places its heading.
            m_flow.addSeparator(PdfBlock{.height = 14.5}.place(PdfBlock::rule(fullWidth, 0.5, 224), 0, 7));
        }
    }

    Images imagesOf(const JournalEntry& entry) const
    {
        // Joins the images that the entry names with those that name the entry. Ids 3 and 5 from
        // the entry and 5 and 7 from the images give 3, 5, 7; an id without an image in the report
        // is skipped.
        QList<Id> ids = journalImageIds(entry);
        if (const std::optional<Id> id = entry["id"].parsedInt())
            ids += mapped(m_imagesByEntry.value(*id), &ProjectPdfImage::id);
        Images images;
        for (const Id id : std::as_const(ids)) {
            if (const ProjectPdfImage* image = m_imageById.value(id); image && !images.contains(image))
                images.append(image);
        }
        return images;
    }

    void addEntryImages(const Images& images)
    {
        constexpr qsizetype shown = 4;
        if (images.isEmpty())
            return;
        // Of six images, four are shown and the line below counts the other two. That line is part
        // of the strip, so the two stay on one page.
        PdfBlock strip = imageStrip(images.mid(0, shown), 150);
        if (images.size() > shown) {
            const QString more = imageCountText(images.size() - shown, u"ytterligare"_s);
            strip.append(text({u"+ "_s + more + u" i segmentet"_s, 8.5, false, muted}), 3);
        }
        m_flow.addGap(5);
        m_flow.add(strip);
    }

    // The list must not be empty, since the width is divided by its size. The strip is as high as
    // its tallest cell, captions included.
    PdfBlock imageStrip(const Images& images, double height) const
    {
        constexpr double gap = 8;
        // Frames and the gaps between them fill the width exactly: two frames are 259.64 wide, and
        // with a gap of 8 they make 527.28.
        const QSizeF frame((fullWidth + gap) / double(images.size()) - gap, height);
        PdfBlock strip;
        double x = 0;
        for (const ProjectPdfImage* image : images) {
            // Bytes that are no picture throw here, which ends the whole report.
            PdfBlock cell = PdfBlock::picture(frame, image->bytes);
            cell.place(PdfBlock::box(frame, {.border = grey(189)}), 0, 0);
            if (!isBlank(image->caption))
                cell.append(text({trim(image->caption), 8.5, false, muted}, frame.width()), 3);
            strip.place(cell, x, 0);
            x += frame.width() + gap;
        }
        return strip;
    }

    void addConsumption()
    {
        if (m_report.consumption.isEmpty())
            return;
        addSectionTitle(14, u"Förbrukat material och komponenter"_s, 6);
        const PdfBlock header = consumptionRow({u"Artikel"_s, u"Antal"_s, u"Kostnad"_s}, true);
        // As a heading, the header row stays with the first row of the table. It is not repeated
        // when the table goes on to another page.
        m_flow.addHeading(PdfBlock::box({fullWidth, header.height}, {.fill = grey(238)}).place(header, 0, 0));
        // Row and rule are one block, so a page break cannot part them.
        for (const Json& row : m_report.consumption)
            m_flow.add(consumptionRow(consumptionCells(row), false).append(PdfBlock::rule(fullWidth, 0.4, 224)));
    }

    PdfBlock consumptionRow(const ConsumptionCells& cells, bool bold) const
    {
        constexpr double inset = 5;
        // The columns share the width as 5, 2 and 2 ninths. The first two texts are one inset
        // narrower, which keeps them clear of the next column.
        constexpr double share = (fullWidth - 2 * inset) / 9;
        const PdfBlock article = text({cells.article, 9, bold}, 5 * share - inset);
        const PdfBlock quantity = text({cells.quantity, 9, bold}, 2 * share - inset);
        const PdfBlock cost = text({cells.cost, 9, bold}, 2 * share);
        // Leaves 4 points above and below the tallest cell and centres the others. Beside an
        // article of two lines, 23.4 high, a single line of 11.7 starts at 9.85 in a row of 31.4.
        PdfBlock row{.height = std::max({article.height, quantity.height, cost.height}) + 8};
        const auto put = [&row](const PdfBlock& cell, double x) {
            row.place(cell, inset + x, (row.height - cell.height) / 2);
        };
        put(article, 0);
        put(quantity, 5 * share);
        put(cost, 7 * share);
        return row;
    }

    void addVideos()
    {
        if (!m_report.videos.isEmpty())
            addSectionTitle(14, u"Arbetsvideo"_s, 4);
        for (const Json& video : m_report.videos) {
            m_flow.addParagraph(text({videoLine(video)}));
            m_flow.addGap(4);
        }
    }

    void addGallery()
    {
        // The lambda takes a reference, so the pointers lead to the report's own images and not to
        // copies that are gone at once.
        const Images images = mapped(m_report.images, [](const ProjectPdfImage& image) { return &image; });
        if (images.isEmpty())
            return;
        addSectionTitle(16, u"Projektbilder"_s, 6);
        // Joins the section title that is already waiting, so title, count and first row of
        // pictures go to a page together.
        m_flow.addHeading(text({imageCountText(images.size()) + u" ingår i rapporten."_s, 9, false, muted}));
        m_flow.addGap(7);
        // Five images give rows of 2, 2 and 1, and the last one gets the full width.
        for (qsizetype i = 0; i < images.size(); i += 2) {
            m_flow.add(imageStrip(images.mid(i, 2), 210));
            m_flow.addGap(8);
        }
    }

    static constexpr double infoCellWidth = 235;

    const ProjectReport& m_report;
    QStringList m_families;
    std::function<bool(char32_t)> m_fontHas;
    QString m_heading;
    // Must be declared after m_families, m_fontHas and m_heading: its initialiser calls footer(),
    // which uses them, and members are initialised in the order of their declaration.
    PdfFlow m_flow;
    QHash<Id, const ProjectPdfImage*> m_imageById;
    QHash<Id, Images> m_imagesByEntry;
};

} // namespace

ProjectPdfService::ProjectPdfService(const QString& embeddedFamily)
{
    // Takes the first of the two that is installed, and the embedded family when neither is.
    const std::optional<QString> own = firstWhere(QStringList{u"Segoe UI"_s, u"Arial"_s}, QFontDatabase::hasFamily);
    m_hasUnicodeFont = own.has_value();
    m_families = own ? QStringList{*own, u"Segoe UI Symbol"_s} : QStringList{embeddedFamily};
}

QByteArray ProjectPdfService::build(const ProjectReport& report) const
{
    const QRawFont face = QRawFont::fromFont(QFont(m_families));
    // With an installed font each character counts as present; only the embedded face is asked
    // about them one by one. The lambda refers to the local face, so it must not be kept after
    // build() returns.
    const auto fontHas = [&](char32_t character) { return m_hasUnicodeFont || face.supportsCharacter(character); };
    const PdfInformation information{
        .title = report.project["title"].text(u"Dizur projekt"_s),
        .author = report.workshopName,
        .subject = u"Projektrapport"_s,
        .creator = u"Dizur"_s,
        .created = nowUtc(),
    };
    return writePdf(ReportLayout(report, m_families, fontHas).pages(), information);
}

} // namespace dizur
