/*
 * Reads a search answer in two steps: the paging is checked against the offset that was asked for,
 * then parseHit() converts the items one by one.
 */
#include "models/documents/document_hit.h"

#include "core/lists.h"

namespace dizur {
namespace {

constexpr int pageSize = 50;
constexpr int maxOffset = 10'000;

DocumentHit parseHit(const Json& hit)
{
    // An empty optional is less than any number, so a missing page number is refused here too.
    if (!hit["document_id"].isInt() || hit["page"].optInt() < 1 || !hit["sha256"].isString() || !hit["title"].isString()
        || !hit["excerpt"].isString())
        throw Error::format(u"Ogiltig sökträff"_s);
    return {.version = {hit["document_id"].asInt(), hit["sha256"].asString()},
        .title = hit["title"].asString(),
        .page = hit["page"].asInt(),
        .excerpt = hit["excerpt"].asString(),
        .needsOcr = hit["needs_ocr"].isTrue() || hit["needs_ocr"] == 1};
}

} // namespace

DocumentHitPage DocumentHitPage::parse(const Json& answer, qint64 offset)
{
    const JsonList& items = answer["items"].asArray();
    const Json& next = answer["next_offset"];
    // Either null or exactly one page on: offset 100 allows only 150, and offset 10,000 only null.
    const bool pagesOn = next.isNull() || (next.optInt() == offset + pageSize && next.asInt() <= maxOffset);
    if (items.size() > pageSize || !pagesOn)
        throw Error::format(u"Ogiltig söksida"_s);
    return {mapped(items, parseHit), next.optInt()};
}

} // namespace dizur
