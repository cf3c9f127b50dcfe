/*
 * Makes changed copies of a kit's progress, replacing a notes or done member of the wrong type
 * with an empty object before a step is written to it.
 */
#include "models/kits/kit_progress.h"

namespace dizur {
namespace {

Json objectOrEmpty(const Json& value)
{
    return value.isObject() ? value : Json::object();
}

} // namespace

KitProgress KitProgress::withNote(const QString& step, const QString& note) const
{
    return KitProgress(m_json.with("notes", objectOrEmpty(m_json["notes"]).with(step, note)));
}

KitProgress KitProgress::withStep(
    const QString& step, std::optional<bool> tick, const QString& note, Timestamp savedAt) const
{
    // The ticks of the other steps are kept.
    KitProgress saved(m_json.with("done", objectOrEmpty(m_json["done"]).setUnlessNull(step, tick)));
    saved = saved.withNote(step, note);
    saved.m_json.set("saved_at", savedAt.toUtc().iso());
    return saved;
}

} // namespace dizur
