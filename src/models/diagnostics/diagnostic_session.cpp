/*
 * Builds and changes troubleshooting records that are kept as nested JSON: a session holds plans
 * and actions, a plan holds steps, and a step holds readings and links to boards. The find methods
 * return records of their own, so a changed step has to be put back into its plan and the plan
 * into its session, as withStep() does. Items are matched by id, which newRecord() supplies.
 * SessionFile wraps a session together with its revision and its mark for unsaved changes.
 */
#include "models/diagnostics/diagnostic_session.h"

#include "core/lists.h"
#include "core/text.h"

namespace dizur {

namespace {

Json newRecord(const Json& fields)
{
    return Json::object({{"id", newUuid()}}).merge(fields);
}

/// Replaces the item that has the same id, or adds this one. Whatever else the list holds stays as it is.
void putItem(Json& owner, const char* key, const Json& item)
{
    const Json list = owner[key].orElse(Json::array());
    // Fails before `owner` is touched, so an unexpected value is neither overwritten nor lost.
    if (!list.isArray())
        throw Error::format(u"Sessionens \"%1\" är ingen lista. Inget har sparats."_s.arg(QLatin1StringView(key)));
    JsonList items = list.items();
    const auto same = std::ranges::find_if(items, [&](const Json& other) { return other["id"] == item["id"]; });
    if (same == items.end())
        items.append(item);
    else
        *same = item;
    owner.set(key, items);
}

template <class T>
std::optional<T> withId(const QList<T>& items, const QString& id)
{
    // Records without an id cannot be told apart.
    return firstWhere(items, [&](const T& item) { return !id.isEmpty() && item.id() == id; });
}

} // namespace

MeasuringStep MeasuringStep::create(const Json& fields)
{
    // The empty list is set after the fields, so a new step starts without readings whatever
    // `fields` holds.
    return MeasuringStep(newRecord(fields).with("manualReadings", Json::array()));
}

QList<ManualReading> MeasuringStep::manualReadings() const
{
    return records<ManualReading>(m_json["manualReadings"].objects());
}

void MeasuringStep::addReading(const Json& fields, Timestamp now)
{
    // The reading gets a new id and is therefore added, not put in place of another. If putItem()
    // throws, markDone() is not reached and the status stays as it was.
    putItem(m_json, "manualReadings", newRecord(fields).with("recordedAt", now.toUtc().iso()));
    markDone();
}

std::optional<PcbTarget> MeasuringStep::target() const
{
    const Json& target = m_json["pcbTarget"];
    return target.isObject() ? std::optional(PcbTarget(target)) : std::nullopt;
}

QList<PcbLink> MeasuringStep::links() const
{
    const JsonList stored = JsonList{m_json["pcbRef"]} + m_json["pcbRefs"].items();
    // Of links with equal keys the first is kept, so one that is stored under both names appears
    // once, as "pcbRef" has it.
    return distinctLinks(filtered(records<PcbLink>(stored), &PcbLink::namesMeasurement));
}

void MeasuringStep::setLinks(const QList<PcbLink>& links)
{
    // The older single link must go, or links() would still put it ahead of the new ones.
    m_json.remove("pcbRef");
    if (links.isEmpty())
        m_json.remove("pcbRefs");
    else
        m_json.set("pcbRefs", Json::arrayOf(distinctLinks(links)));
}

// Say the target is point p1 on board A, and the links are p2 on B and p3 on A. Preferring B gives
// p2 alone; preferring a board that is not among them, or none, gives A with p1 and p3.
std::optional<StepPoints> MeasuringStep::points(const QString& preferredBoardId) const
{
    QList<PcbTarget> places{target().value_or(PcbTarget())};
    for (const PcbLink& link : links())
        places.append(link);
    // Also removes the empty target that fills in when none is planned. What remains has both a
    // board and points, so the first board is a usable fallback.
    places.removeIf([](const PcbTarget& place) { return place.boardId().isEmpty() || place.pointIds().isEmpty(); });
    if (places.isEmpty())
        return std::nullopt;

    const QStringList boards = mapped(places, &PcbTarget::boardId);
    StepPoints points{boards.contains(preferredBoardId) ? preferredBoardId : boards.first(), {}};
    for (const PcbTarget& place : std::as_const(places)) {
        if (place.boardId() == points.boardId)
            points.pointIds += place.pointIds();
    }
    return points;
}

MeasurementPlan MeasurementPlan::create(const Json& fields)
{
    return MeasurementPlan(newRecord(fields).with("steps", Json::array()));
}

void MeasurementPlan::putStep(const MeasuringStep& step)
{
    putItem(m_json, "steps", step);
}

DiagnosticSession DiagnosticSession::create(const Json& fields)
{
    Json session =
        Json::object({{"schemaVersion", 1}, {"id", newUuid()}, {"plans", Json::array()}, {"actions", Json::array()}});
    // Here the fields are merged last, so one with the same name as a default replaces it.
    return DiagnosticSession(session.merge(fields));
}

std::optional<MeasurementPlan> DiagnosticSession::findPlan(const QString& id) const
{
    return withId(plans(), id);
}

void DiagnosticSession::putPlan(const MeasurementPlan& plan)
{
    putItem(m_json, "plans", plan);
}

std::optional<MeasuringStep> DiagnosticSession::findStep(const StepAddress& address) const
{
    const auto plan = findPlan(address.planId);
    return plan ? withId(plan->steps(), address.stepId) : std::nullopt;
}

MeasuringStep DiagnosticSession::step(const StepAddress& address) const
{
    if (const auto found = findStep(address))
        return *found;
    throw Error::state(u"Mätsteget finns inte i sessionen."_s);
}

// Works on a copy of the session and leaves this one unchanged. The plan must exist already, but a
// step with an unknown id is added to it.
DiagnosticSession DiagnosticSession::withStep(const QString& planId, const MeasuringStep& step) const
{
    auto plan = findPlan(planId);
    if (!plan)
        throw Error::state(u"Mätplanen finns inte i sessionen."_s);
    plan->putStep(step);
    DiagnosticSession changed = *this;
    changed.putPlan(*plan);
    return changed;
}

void DiagnosticSession::addAction(const Json& fields, Timestamp now)
{
    putItem(m_json, "actions", newRecord(fields).with("at", now.toUtc().iso()));
}

SessionFile SessionFile::of(qint64 revision, bool dirty, const DiagnosticSession& session)
{
    return SessionFile(Json::object({{"revision", revision}, {"dirty", dirty}, {"session", session.json()}}));
}

SessionFile SessionFile::checked(const Json& json)
{
    // The object test comes first because the next one looks up members. Only the outer shape is
    // checked; what the session holds inside is not.
    if (!json.isObject())
        throw Error::format(u"Ogiltig lokal felsökningssession."_s);
    if (!json["session"].isObject() || !json["revision"].isInt() || !json["dirty"].isBool())
        throw Error::format(u"Okänt format på lokal felsökningssession."_s);
    return SessionFile(json);
}

SessionFile SessionFile::rebased(qint64 revision, bool dirty) const
{
    // The session itself is carried over as it is; only the two marks around it change.
    return SessionFile(m_json.with("revision", revision).with("dirty", dirty));
}

} // namespace dizur
