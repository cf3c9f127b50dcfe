/*
 * Turns text, boxes and pictures into blocks of positioned marks and deals the blocks out on
 * pages; nothing is drawn here. A heading waits in m_heading until the next block comes, and
 * deal() then places the two as one. The pages are complete only after pages(), which also places
 * a heading that is still waiting.
 */
#include "services/projects/pdf_flow.h"

#include "platform/images.h"

#include <QTextLayout>

namespace dizur {
namespace {

constexpr double lineSpacing = 1.3;

std::shared_ptr<QTextLayout> layoutOf(const PdfText& text, const QStringList& families)
{
    QFont font;
    font.setFamilies(families);
    // Size 10.5 becomes 105 pixels here, where without the scale it would round to 11.
    font.setPixelSize(qRound(text.size * PdfMark::textScale));
    font.setBold(text.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Any spacing turns ligatures off, so that a reader's search finds words with "fi" in them.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);

    QTextOption option(text.alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    option.setTabStopDistance(24 * PdfMark::textScale);

    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);

    // QTextLayout breaks at a line separator, not at a newline. With the carriage returns gone, a
    // Windows line end gives one break, and boldPrefix counts the characters that are left.
    const QString lines = QString(text.text).remove(u'\r').replace(u'\n', QChar::LineSeparator);
    const auto layout = std::make_shared<QTextLayout>(lines, font);
    layout->setTextOption(option);
    if (text.boldPrefix > 0)
        layout->setFormats({{0, int(text.boldPrefix), bold}});
    return layout;
}

} // namespace

PdfBlock PdfBlock::box(QSizeF size, const PdfBox& look)
{
    return {{{QRectF({}, size), look}}, size.height()};
}

PdfBlock PdfBlock::rule(double width, double thickness, int grey)
{
    return box({width, thickness}, {.fill = QColor(grey, grey, grey)});
}

PdfBlock PdfBlock::picture(QSizeF size, const QByteArray& bytes)
{
    // A 400 by 200 picture in a 100 by 100 frame becomes 100 by 50 and starts 25 down. The block
    // keeps the height of the frame.
    QRectF area({}, QSizeF(imageSize(bytes)).scaled(size, Qt::KeepAspectRatio));
    area.moveCenter(QRectF({}, size).center());
    return {{{area, PdfMark::Picture{bytes}}}, size.height()};
}

PdfBlock& PdfBlock::place(const PdfBlock& other, double x, double y)
{
    for (const PdfMark& mark : other.marks)
        marks.append({mark.area.translated(x, y), mark.content});
    height = std::max(height, y + other.height);
    return *this;
}

PdfBlock typeset(const PdfText& text, double width, const QStringList& families)
{
    const auto layout = layoutOf(text, families);
    const double lineHeight = text.size * lineSpacing;
    PdfBlock block;
    layout->beginLayout();
    for (QTextLine line; (line = layout->createLine()).isValid(); block.height += lineHeight) {
        line.setLineWidth(width * PdfMark::textScale);
        // Every line has its baseline one font size down, whichever fonts it draws on.
        line.setPosition({0, text.size * PdfMark::textScale - line.ascent()});
        // One mark for each line lets deal() break a paragraph between lines. The marks share the
        // layout and keep it alive.
        block.marks.append({{0, block.height, width, lineHeight}, PdfMark::Line{layout, line.lineNumber(), text.grey}});
    }
    layout->endLayout();
    return block;
}

void PdfFlow::addParagraph(const PdfBlock& block)
{
    // Two lines of size 10.5 take 27.3 points.
    constexpr double twoLines = 28;
    deal(block, std::min(block.height, twoLines));
}

// While a heading waits, the gap goes below it and moves with it to another page.
void PdfFlow::addGap(double points)
{
    (m_heading.marks.isEmpty() ? m_pages.last() : m_heading).height += points;
}

void PdfFlow::addSeparator(const PdfBlock& block)
{
    // Places a waiting heading first, so that room() takes it into account.
    add({});
    if (block.height <= room())
        add(block);
    else
        addGap(block.height);
}

QList<PdfBlock> PdfFlow::pages()
{
    add({});
    return m_pages;
}

void PdfFlow::deal(const PdfBlock& block, double unbrokenHeight)
{
    const double needed = m_heading.height + unbrokenHeight;
    PdfBlock rest = std::exchange(m_heading, {}).append(block);
    if (rest.marks.isEmpty())
        return;
    // With 50 points left, a heading of 30 and a paragraph that needs 28 start a new page, since
    // 58 is too much. What is taller than a page starts where it is and is split.
    if (needed > room() && needed <= m_pageHeight)
        m_pages.append(PdfBlock());

    // The loop ends because the topmost mark that moves lands at the top of an empty page, where
    // it fits.
    for (;;) {
        PdfBlock fitting{.height = rest.height};
        PdfBlock overflow{.height = rest.height};
        double cut = rest.height;
        for (const PdfMark& mark : std::as_const(rest.marks)) {
            // A mark that no page can hold stays where it is.
            const bool moves = mark.area.bottom() > room() + 0.01 && mark.area.height() <= m_pageHeight;
            (moves ? overflow : fitting).marks.append(mark);
            cut = moves ? std::min(cut, mark.area.top()) : cut;
        }
        m_pages.last().append(fitting);
        if (overflow.marks.isEmpty())
            return;
        m_pages.append(PdfBlock());
        // Moves the remainder up to the top of the new page: a block 100 high that is cut at 60
        // goes on with a height of 40.
        rest = PdfBlock().place(overflow, 0, -cut);
    }
}

} // namespace dizur
