#include "widgets/kit/long_text.h"

#include "core/text.h"
#include "widgets/kit/label.h"
#include "widgets/kit/scrolling.h"

namespace dizur {
namespace {

constexpr qsizetype longestAtOnce = 12'000;
constexpr qsizetype pieceLength = 2'000;

/// Cut at a line break where there is one, and otherwise between words.
QStringList piecesOf(const QString& content)
{
    QStringList pieces;
    qsizetype start = 0;
    while (content.size() - start > pieceLength) {
        const QString head = truncate(content.mid(start, pieceLength + 1), pieceLength);
        const qsizetype lineEnd = head.lastIndexOf(u'\n');
        const qsizetype cut = lineEnd > 0 ? lineEnd : head.lastIndexOf(u' ');
        pieces.append(cut > 0 ? head.left(cut) : head);
        start += cut > 0 ? cut + 1 : head.size();
    }
    return pieces << content.mid(start);
}

} // namespace

View ui::longText(const QString& content)
{
    const auto piece = [](const QString& part) { return text(part).selectable(); };
    if (content.size() <= longestAtOnce)
        return piece(content);
    const View pieces = virtualList(piecesOf(content), piece).gap(0).padding(12);
    return panel(pieces).background(Tone::SurfaceLow).radius(8).height(420);
}

} // namespace dizur
