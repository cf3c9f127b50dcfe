/*
 * Reads the fields that 3D records share and sets the order they are sorted in. A missing id makes
 * id() throw, while created() puts 0 in its place.
 */
#include "models/printing/three_d_record.h"

#include "core/text.h"

namespace dizur {

bool threeDCreatedOrder(const ThreeDCreated& a, const ThreeDCreated& b)
{
    // An empty optional is less than any time, so times 5, none and 5 with ids 1, 9 and 3 give the
    // order 3, 1, 9.
    return a.time == b.time ? a.id > b.id : a.time > b.time;
}

QString threeDLocalTime(const QString& serverTime)
{
    const std::optional<Timestamp> time = Timestamp::parse(trim(serverTime));
    return time ? time->localMinuteText() : u"Tidpunkt saknas"_s;
}

Id ThreeDRecord::id() const
{
    if (const std::optional<Id> id = m_json["id"].optTruncated())
        return *id;
    throw Error::type(u"Servern skickade en 3D-post utan ID."_s);
}

ThreeDCreated ThreeDRecord::created() const
{
    return {Timestamp::parse(createdAt()), m_json["id"].optTruncated().value_or(0)};
}

ThreeDImage ThreeDRecord::imageFrom(const JsonKey& id, const JsonKey& size, const JsonKey& digest) const
{
    return {idFrom(id), m_json[size].optTruncated().value_or(0), m_json[digest].text()};
}

} // namespace dizur
