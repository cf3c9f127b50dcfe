/*
 * Reads the server's duplicate reply into pairs of components and words each side for display. The
 * exact and possible lists go through the same conversion and differ in the flag they carry. A
 * pair's key and expected revisions are built from component ids, and the overlap test uses those
 * ids to tell whether pairs share a component.
 */
#include "models/review/duplicate_scan.h"

#include "core/lists.h"
#include "core/text.h"

#include <QSet>

namespace dizur {
namespace {

QList<DuplicatePair> pairsOf(const Json& list, bool exact)
{
    return mapped(list.objects(), [exact](const Json& pair) {
        const DuplicateSide a(pair["left"]);
        const DuplicateSide b(pair["right"]);
        // Ordering the ids makes the key independent of the sides: 40 and 12 give "12-40", as do
        // 12 and 40. The braces matter, since this form of minmax returns values rather than
        // references to the temporaries.
        const auto [low, high] = std::minmax({a.componentId(), b.componentId()});
        return DuplicatePair{a, b, exact, intText(low) + u'-' + intText(high), pair["score"].text(u"0"_s),
            pair["reasons"].texts().join(u", ")};
    });
}

} // namespace

QString DuplicateSide::label() const
{
    const QString partNumber = m_json["part_number"].rowText();
    const auto measure = [this](const char* key, const QString& unit) {
        // A missing measure becomes an empty text, which the join leaves out. Trimming removes the
        // trailing space when there is no unit.
        return m_json[key].isNull() ? QString() : trim(m_json[key].shownText() + u' ' + unit);
    };
    return joinNonEmpty({m_json["name"].rowText(), partNumber.isEmpty() ? QString() : u"MPN "_s + partNumber,
                            measure("value_number", m_json["value_unit"].rowText()),
                            measure("voltage_rating_v", u"V"_s), m_json["package"].rowText()},
        u" · ");
}

QString DuplicateSide::totalText() const
{
    return u"Totalt: "_s + m_json["total_quantity"].text(u"0"_s) + u" st · "_s + intText(m_json["lots"].items().size())
        + u" lagerpost(er)"_s;
}

QString DuplicateSide::locationsText() const
{
    const QStringList lines = mapped(m_json["lots"].objects(), [](const Json& lot) -> QString {
        return orElse(lot["location"].rowText(), u"Oplacerad"_s) + u": "_s + lot["quantity"].text(u"0"_s) + u" st"_s;
    });
    return orElse(lines.join(u'\n'), u"Ingen lagerpost"_s);
}

Json DuplicatePair::expectedRevisions() const
{
    // Each revision is filed under its component's id, so a reader need not know which side was
    // left or right.
    return Json::object({{intText(a.componentId()), a.mergeRevision()}, {intText(b.componentId()), b.mergeRevision()}});
}

DuplicateScan DuplicateScan::of(const Json& reply)
{
    return {pairsOf(reply["exact"], true), pairsOf(reply["possible"], false), reply["ignored_count"].text(u"0"_s)};
}

bool overlap(const QList<DuplicatePair>& pairs)
{
    QSet<Id> seen;
    for (const DuplicatePair& pair : pairs) {
        // Both sides are looked up before either is added, so a pair does not collide with itself.
        // With 12-40 followed by 40-55, the second pair finds 40 and the answer is true.
        if (seen.contains(pair.a.componentId()) || seen.contains(pair.b.componentId()))
            return true;
        seen << pair.a.componentId() << pair.b.componentId();
    }
    return false;
}

} // namespace dizur
