/*
 * Reads and writes two separate preferences of a server account, the choice of documents and the
 * disk reserve, under keys that share the beginning given by key(). Bad stored data is treated
 * differently: load() falls back to the defaults, while loadReserveMiB() throws, so a broken
 * reserve is not quietly replaced by the smallest one. Each save first builds its key, which
 * refuses an account without a server, then checks that the account is still the same, and writes
 * last.
 */
#include "services/documents/document_sync_preferences.h"

#include "core/text.h"
#include "models/documents/document_types.h"
#include "platform/preferences.h"
#include "services/documents/account_preference.h"

namespace dizur {
namespace {

QString reserveKey(const AppSettings& settings)
{
    return DocumentSyncPreferences::key(settings) + u"_reserve_mib"_s;
}

bool isReserveChoice(std::optional<qint64> value)
{
    // An empty optional equals none of the choices, so it is refused just as 600 is, while 1024
    // passes.
    return std::ranges::any_of(DocumentSyncPreferences::reserveChoicesMiB, [&](int choice) { return value == choice; });
}

} // namespace

DocumentSyncPreferences::DocumentSyncPreferences(bool enabled, bool all, std::set<QString> categories)
    : m_enabled(enabled), m_all(all), m_categories(std::move(categories))
{
    if (!isValid(m_enabled, m_all, m_categories))
        throw Error::argument(u"Ogiltigt synkroniseringsval"_s);
}

bool DocumentSyncPreferences::isValid(bool enabled, bool all, const std::set<QString>& categories)
{
    // An unknown type fails even when all types are chosen. On, with neither all nor a category,
    // fails too; the same choice switched off passes.
    return std::ranges::all_of(categories, isDocumentType) && (!enabled || all || !categories.empty());
}

QString DocumentSyncPreferences::key(const AppSettings& settings)
{
    if (!settings.isServer() || settings.userId < 1 || isBlank(settings.serverUrl))
        throw Error::argument(u"Serverkonto krävs"_s);
    return u"dizur_document_sync_v1_"_s + settings.accountScope();
}

DocumentSyncPreferences DocumentSyncPreferences::load(const AppSettings& settings)
{
    const Json stored = jsonPreference(key(settings));
    const QStringList names = stored["categories"].texts();
    const std::set<QString> categories(names.begin(), names.end());
    const bool wellFormed = stored["version"] == 1 && stored["enabled"].isBool() && stored["all"].isBool()
        && stored["categories"].isArray();
    // The shape is tested first, so asBool() is not reached for a field that is no boolean.
    if (!wellFormed || !isValid(stored["enabled"].asBool(), stored["all"].asBool(), categories))
        return {};
    return {stored["enabled"].asBool(), stored["all"].asBool(), categories};
}

void DocumentSyncPreferences::save(const AppSettings& settings, const IsCurrent& isCurrent) const
{
    const QString choiceKey = key(settings);
    requireSameAccount(isCurrent);
    const Json choice = Json::object(
        {{"version", 1}, {"enabled", m_enabled}, {"all", m_all}, {"categories", Json::arrayOf(m_categories)}});
    Preferences::get().set(choiceKey, choice.encode(), u"Synkroniseringsval kunde inte sparas"_s);
}

int DocumentSyncPreferences::loadReserveMiB(const AppSettings& settings)
{
    // The default of 512 is filled in before the check, so an account without a stored reserve
    // passes it.
    const Json stored = Preferences::get().all()[reserveKey(settings)].orElse(defaultReserveMiB);
    if (!isReserveChoice(stored.optInt()))
        throw Error::state(u"Ogiltig diskreserv. Spara ett giltigt värde."_s);
    return int(stored.asInt());
}

void DocumentSyncPreferences::saveReserveMiB(const AppSettings& settings, int value, const IsCurrent& isCurrent)
{
    if (!isReserveChoice(value))
        throw Error::argument(u"Ogiltig diskreserv"_s);
    const QString valueKey = reserveKey(settings);
    requireSameAccount(isCurrent);
    Preferences::get().set(valueKey, value, u"Diskreserv kunde inte sparas"_s);
}

} // namespace dizur
