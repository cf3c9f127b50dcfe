/*
 * Translates AI tiers to and from their keys and reads a chat message's title and time. time()
 * walks through several keys, sending numbers to timeFromNumber() and everything else to
 * timeFromText(), and converts the first readable result to local time.
 */
#include "models/projects/project_ai_message.h"

#include "core/lists.h"
#include "core/text.h"

#include <array>
#include <cmath>

namespace dizur {
namespace {

struct TierNames {
    QStringView key;
    QStringView name;
};

/// In the order of AiTier.
constexpr TierNames tierNames[] = {{u"vurod", u"Vurod"}, {u"vave", u"Vave"}, {u"radov", u"Radov"}};

/// Seconds or milliseconds since the epoch, told apart by which of them falls in this century.
std::optional<Timestamp> timeFromNumber(double number)
{
    constexpr double year2000 = 946'684'800'000;
    constexpr double year2100 = 4'102'444'800'000;
    // 1,700,000,000 fits once multiplied, so it was seconds. 1,700,000,000,000 fits only as it
    // stands, so it was milliseconds. The range check also keeps the rounding below from
    // overflowing.
    for (const double milliseconds : {number * 1000, number}) {
        if (milliseconds > year2000 && milliseconds < year2100)
            return Timestamp::fromMicroseconds(std::llround(milliseconds) * 1000);
    }
    return std::nullopt;
}

/// A text without a zone is in UTC.
std::optional<Timestamp> timeFromText(const QString& text)
{
    const std::optional<Timestamp> time = Timestamp::parse(text);
    if (!time || time->isUtc())
        return time;
    const bool hasClock = text.contains(u'T') || text.contains(u' ');
    // "2025-03-09" becomes midnight UTC, while "2025-03-09 14:05" has its clock already and gets
    // just the "Z".
    return Timestamp::parse(text + (hasClock ? u"Z"_s : u"T00:00Z"_s));
}

} // namespace

QString tierKey(AiTier tier)
{
    return tierNames[size_t(tier)].key.toString();
}

QString tierName(AiTier tier)
{
    return tierNames[size_t(tier)].name.toString();
}

std::optional<AiTier> tierFromKey(const QString& key)
{
    constexpr std::array tiers{AiTier::Vurod, AiTier::Vave, AiTier::Radov};
    // Only the given key is lowered, so the keys in tierNames must be in lower case.
    return firstWhere(tiers, [lower = key.toLower()](AiTier tier) { return tierKey(tier) == lower; });
}

QString ProjectAiMessage::offlineTitle() const
{
    return m_json["content"].orElse(m_json["text"]).text(u"Meddelande"_s);
}

std::optional<Timestamp> ProjectAiMessage::time() const
{
    for (const char* key : {"created_at", "createdAt", "sent_at", "sentAt", "timestamp", "created"}) {
        const Json& value = m_json[key];
        // An unreadable value does not end the search; the next key is tried.
        if (const auto time = value.isNumber() ? timeFromNumber(value.asNumber()) : timeFromText(value.rowText()))
            return time->toLocal();
    }
    return std::nullopt;
}

} // namespace dizur
