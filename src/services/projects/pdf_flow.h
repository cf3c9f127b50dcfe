#pragma once

#include <QColor>
#include <QRectF>
#include <QStringList>

#include <memory>
#include <variant>

class QTextLayout;

// Content that flows over A4 pages. Lengths are in points. It may be used on any one thread.
namespace dizur {

struct PdfText {
    QString text;
    double size = 12;
    bool bold = false;
    int grey = 0;
    qsizetype boldPrefix = 0; ///< this many characters are bold, whatever the rest is
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct PdfBox {
    QColor fill = Qt::transparent;
    QColor border = Qt::transparent;
    double radius = 0;
};

/// One thing that is drawn: a line of text, a box, or an encoded picture.
struct PdfMark {
    /// Text is laid out this much larger, since a font's size is a whole number.
    static constexpr double textScale = 10;

    struct Line {
        std::shared_ptr<QTextLayout> layout;
        int index;
        int grey;
    };
    struct Picture {
        QByteArray bytes;
    };

    QRectF area;
    std::variant<Line, PdfBox, Picture> content;
};

/// Marks that belong together, placed from its own top left corner.
struct PdfBlock {
    QList<PdfMark> marks;
    double height = 0;

    static PdfBlock box(QSizeF size, const PdfBox& look);
    static PdfBlock rule(double width, double thickness, int grey);
    /// Whole and centred within `size`. Throws a format error for bytes that are no picture.
    static PdfBlock picture(QSizeF size, const QByteArray& bytes);

    /// Grows to hold the other block.
    PdfBlock& place(const PdfBlock& other, double x, double y);
    PdfBlock& append(const PdfBlock& other, double gap = 0) { return place(other, 0, height + gap); }
};

/// Breaks a text into lines, in the first of the font families that has each character.
PdfBlock typeset(const PdfText& text, double width, const QStringList& families);

/// Deals blocks out on pages. A block stays on one page if it can.
class PdfFlow {
public:
    explicit PdfFlow(double pageHeight) : m_pageHeight(pageHeight) {}

    void add(const PdfBlock& block) { deal(block, block.height); }
    /// May continue on the next page.
    void addParagraph(const PdfBlock& block);
    /// Stays with the start of what follows.
    void addHeading(const PdfBlock& block) { m_heading.append(block); }
    /// Is dropped at the end of a page.
    void addGap(double points);
    /// Is left out where the page has no room for it.
    void addSeparator(const PdfBlock& block);

    QList<PdfBlock> pages();

private:
    void deal(const PdfBlock& block, double unbrokenHeight);
    double room() const { return m_pageHeight - m_pages.last().height; }

    double m_pageHeight;
    PdfBlock m_heading;
    QList<PdfBlock> m_pages{PdfBlock()};
};

} // namespace dizur
