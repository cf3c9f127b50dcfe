/*
 * Reads and builds the JSON records that point at places on a board. A link has the fields of a
 * target plus a measurement id, and both go through keyOf(), so a slot has the same stored name
 * everywhere.
 */
#include "models/diagnostics/pcb_link.h"

namespace dizur {

namespace {

const char* keyOf(PointSlot slot)
{
    return slot == PointSlot::A ? "pointAId" : "pointBId";
}

} // namespace

QString slotLetter(PointSlot slot)
{
    return slot == PointSlot::A ? u"A"_s : u"B"_s;
}

PcbTarget PcbTarget::on(const QString& boardId)
{
    return PcbTarget(Json::object({{"boardId", boardId}}));
}

bool PcbTarget::hasPoint(PointSlot slot) const
{
    return !m_json[keyOf(slot)].isNull();
}

QString PcbTarget::pointId(PointSlot slot) const
{
    return m_json[keyOf(slot)].text();
}

QSet<QString> PcbTarget::pointIds() const
{
    // Being a set, it holds one id when both slots name the same point. The empty text of an unset
    // slot is taken out.
    QSet<QString> ids{pointId(PointSlot::A), pointId(PointSlot::B)};
    ids.remove({});
    return ids;
}

PcbTarget PcbTarget::withPoint(PointSlot slot, const QString& pointId) const
{
    return PcbTarget(m_json.with(keyOf(slot), pointId));
}

PcbLink PcbLink::to(const QString& boardId, const Json& pointAId, const Json& pointBId, const QString& measurementId)
{
    Json link = on(boardId).json();
    link.set(keyOf(PointSlot::A), pointAId).set(keyOf(PointSlot::B), pointBId).set("measurementId", measurementId);
    return PcbLink(link);
}

QString PcbLink::key() const
{
    // The points are not part of the key, so distinctLinks() treats two links to one measurement
    // on one board as equal even if their points differ, and keeps the first.
    return m_json["boardId"].text(u"null"_s) + u'|' + m_json["measurementId"].text(u"null"_s);
}

QList<PcbLink> distinctLinks(const QList<PcbLink>& links)
{
    QSet<QString> seen;
    QList<PcbLink> distinct;
    for (const PcbLink& link : links) {
        if (!seen.contains(link.key()))
            distinct.append(link);
        seen.insert(link.key());
    }
    return distinct;
}

} // namespace dizur
