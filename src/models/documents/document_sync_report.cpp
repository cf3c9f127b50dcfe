/*
 * Converts a synchronisation report to and from versioned JSON and judges its counters. Two tables
 * carry the mapping: one ties states to names by position, the other ties JSON keys to counter
 * members, so the limit check, the reader and the writer walk the same list. The reader gives
 * nothing at the first mismatch, while the writer does not check the report it is given.
 */
#include "models/documents/document_sync_report.h"

#include "models/documents/technical_document.h"

namespace dizur {
namespace {

/// In the order of DocumentSyncState.
constexpr std::array stateKeys{"running", "complete", "partial", "cancelled", "stopped"};

// A counter that is added to the struct but not here is neither checked, read nor written.
constexpr std::pair<const char*, int DocumentSyncCounts::*> countKeys[] = {
    {"pdf", &DocumentSyncCounts::pdf},
    {"failed", &DocumentSyncCounts::failed},
    {"text", &DocumentSyncCounts::text},
    {"missingText", &DocumentSyncCounts::missingText},
    {"revisions", &DocumentSyncCounts::revisions},
    {"missingRevisions", &DocumentSyncCounts::missingRevisions},
};

bool isCount(std::optional<qint64> value)
{
    // An empty optional would pass the upper bound, since it is less than any number; the lower
    // bound is what stops it.
    return value >= 0 && value <= maxLibraryDocuments;
}

std::optional<Timestamp> timeOf(const Json& value)
{
    return value.isString() ? Timestamp::parse(value.asString()) : std::nullopt;
}

Json timeJson(std::optional<Timestamp> time)
{
    return time ? Json(time->toUtc().iso()) : Json();
}

} // namespace

bool DocumentSyncCounts::isWithinLimits() const
{
    return std::ranges::all_of(countKeys, [this](const auto& count) { return isCount(this->*count.second); });
}

bool DocumentSyncCounts::isComplete() const
{
    // The zero counts are not enough: with 10 PDFs, 9 texts and nothing reported missing, the pass
    // is still incomplete.
    return failed == 0 && missingText == 0 && missingRevisions == 0 && text == pdf && revisions == pdf;
}

QString DocumentSyncCounts::statusText() const
{
    return u"PDF %1, fel %2; sidtext %3, saknas/fel %4; revisionshistorik %5, saknas/fel %6"_s.arg(intText(pdf),
        intText(failed), intText(text), intText(missingText), intText(revisions), intText(missingRevisions));
}

std::optional<DocumentSyncReport> DocumentSyncReport::fromJson(const Json& json)
{
    const auto state = std::ranges::find_if(stateKeys, [&](const char* key) { return json["state"] == key; });
    const std::optional<Timestamp> started = timeOf(json["started"]);
    if (json["version"] != 1 || state == stateKeys.end() || !started)
        return std::nullopt;

    // The position in the table becomes the enum value, so "partial" at index 2 gives Partial. The
    // end of the table has been ruled out above.
    DocumentSyncReport report{*started, timeOf(json["finished"]), DocumentSyncState(state - stateKeys.begin()),
        timeOf(json["lastSuccess"]), {}};
    const bool endFits = report.state == DocumentSyncState::Running ? json["finished"].isNull() : bool(report.finished);
    // A null last success means there is none. A value that is there but cannot be read refuses
    // the report, so that it does not pass for null.
    if (!endFits || (!report.lastSuccess && !json["lastSuccess"].isNull()))
        return std::nullopt;
    for (const auto& [key, count] : countKeys) {
        // The range is checked before the cast to int, which could cut 4294967301 down to a
        // plausible 5.
        if (!isCount(json[key].optInt()))
            return std::nullopt;
        report.counts.*count = int(json[key].asInt());
    }
    return report;
}

Json DocumentSyncReport::toJson() const
{
    Json json = Json::object({{"version", 1}, {"started", timeJson(started)}, {"finished", timeJson(finished)},
        {"state", stateKeys.at(size_t(state))}, {"lastSuccess", timeJson(lastSuccess)}});
    for (const auto& [key, count] : countKeys)
        json.set(key, counts.*count);
    return json;
}

} // namespace dizur
