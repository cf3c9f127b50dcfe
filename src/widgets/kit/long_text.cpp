/*
 * Turns a string into selectable text with highlights: one text up to 12,000 characters, and
 * beyond that a virtual list of pieces. piecesOf() cuts the content and notes where each piece
 * starts, and spansWithin() uses that start to shift the highlights.
 */
#include "widgets/kit/long_text.h"

#include "core/text.h"
#include "widgets/kit/scrolling.h"

namespace dizur {
namespace {

constexpr qsizetype longestAtOnce = 12'000;
constexpr qsizetype pieceLength = 2'000;

struct Piece {
    qsizetype start;
    QString text;

    bool operator==(const Piece&) const = default;
};

/// Cut at a line break where there is one, and otherwise between words.
QList<Piece> piecesOf(const QString& content)
{
    QList<Piece> pieces;
    qsizetype start = 0;
    while (content.size() - start > pieceLength) {
        const QString head = truncate(content.mid(start, pieceLength + 1), pieceLength);
        const qsizetype lineEnd = head.lastIndexOf(u'\n');
        const qsizetype cut = lineEnd > 0 ? lineEnd : head.lastIndexOf(u' ');
        pieces.append({start, cut > 0 ? head.left(cut) : head});
        // The separator at the cut is dropped: with the last line break at 1,500 the piece has
        // 1,500 characters and the next starts at 1,501.
        start += cut > 0 ? cut + 1 : head.size();
    }
    return pieces << Piece{start, content.mid(start)};
}

QList<Span> spansWithin(const Piece& piece, const QList<Span>& spans)
{
    QList<Span> within;
    for (Span span : spans) {
        // A span of 20 from 1,990, in a piece that starts at 2,000, becomes 10 from 0. One wholly
        // outside ends up with no positive length.
        const qsizetype end = std::min(span.start + span.length - piece.start, piece.text.size());
        span.start = std::max<qsizetype>(span.start - piece.start, 0);
        span.length = end - span.start;
        if (span.length > 0)
            within.append(span);
    }
    return within;
}

} // namespace

View ui::longText(const QString& content, const QList<Span>& spans)
{
    const auto piece = [spans](
                           const Piece& part) { return text(part.text).spans(spansWithin(part, spans)).selectable(); };
    if (content.size() <= longestAtOnce)
        return piece({0, content});
    const View pieces = virtualList(piecesOf(content), piece).gap(0).padding(12);
    return panel(pieces).background(Tone::SurfaceLow).radius(8).height(420);
}

} // namespace dizur
