/*
 * Reads a day out of a photo's file name and numbers out of its revision label, and orders the
 * gallery by them. The constructor of ThreeDPhoto works out both once, so the comparisons parse
 * nothing.
 */
#include "models/printing/three_d_gallery.h"

#include "core/text.h"

namespace dizur {
namespace {

/// Not transitive when only some photos have a day, so it is for sortStably() alone.
bool isMoreRecent(const ThreeDPhoto& a, const ThreeDPhoto& b)
{
    // The day decides only between two dated photos. That can form a circle: 2 January in v1 beats
    // 1 January in v3 by day, which beats an undated v2 by version, which beats the first by
    // version.
    if (a.day && b.day && a.day != b.day)
        return a.day > b.day;
    if (a.version.isEmpty() != b.version.isEmpty())
        return b.version.isEmpty();
    for (qsizetype i = 0; i < std::max(a.version.size(), b.version.size()); ++i) {
        // value() gives 0 past the end, so "v1.2" ties with "v1.2.0", while "v1.10" beats "v1.9"
        // because numbers are compared and not text.
        if (a.version.value(i) != b.version.value(i))
            return a.version.value(i) > b.version.value(i);
    }
    if (a.day.has_value() != b.day.has_value())
        return a.day.has_value();
    return a.id > b.id;
}

} // namespace

std::optional<QDate> filenamePhotoDay(const QString& name)
{
    static const QRegularExpression date = pattern(uR"((20\d{2})[-_]?([01]\d)[-_]?([0-3]\d))");
    const QRegularExpressionMatch match = date.match(name);
    // Without a match the captures are empty and become 0, which is no valid day. The same test
    // drops a match such as 20240231.
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return day.isValid() ? std::optional(day) : std::nullopt;
}

QList<qint64> revisionNumbers(const QString& label)
{
    static const QRegularExpression version = pattern(uR"(^[vV](\d+(?:\.\d+)*)$)");
    // SkipEmptyParts makes a label that does not match give an empty list, not a list of one empty
    // text. Digits that parseInteger() gives no value for count as the largest number.
    return mapped(version.match(label).captured(1).split(u'.', Qt::SkipEmptyParts),
        [](const QString& digits) { return parseInteger(digits).value_or(std::numeric_limits<qint64>::max()); });
}

// The parameters are moved into file and origin first. The other members are worked out from those
// two, which therefore have to stay declared ahead of them.
ThreeDPhoto::ThreeDPhoto(ThreeDFile image, ThreeDOrigin from)
    : file(std::move(image)),
      origin(std::move(from)),
      id(file.id()),
      day(filenamePhotoDay(file.name())),
      version(revisionNumbers(origin.revisionLabel)),
      searchText(origin.searchText(file.name()))
{
}

QList<ThreeDPhoto> inGalleryOrder(const QList<ThreeDPhoto>& photos, const QSet<Id>& finalPhotoIds, bool oldestFirst)
{
    auto order = mapped(photos, [](const ThreeDPhoto& photo) { return &photo; });
    sortStably(order, [=](auto* a, auto* b) { return oldestFirst ? isMoreRecent(*b, *a) : isMoreRecent(*a, *b); });
    // Comes after the sort by age so that the final photos lead in both directions. The negation
    // is there because false sorts before true.
    sortBy(order, [&](auto* photo) { return !finalPhotoIds.contains(photo->id); });
    return mapped(order, [](auto* photo) { return *photo; });
}

} // namespace dizur
