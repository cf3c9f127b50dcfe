/*
 * Stops work whose account has changed, and reads JSON kept as text in the preferences.
 */
#include "services/documents/account_preference.h"

#include "platform/preferences.h"

namespace dizur {

void requireSameAccount(const IsCurrent& isCurrent)
{
    if (!isCurrent())
        throw Error::state(u"Kontot har ändrats"_s);
}

Json jsonPreference(const QString& key, std::optional<qsizetype> maxLength)
{
    const std::optional<QString> text = Preferences::get().getString(key);
    // The length is in UTF-16 units, not bytes, and is checked before parsing.
    if (!text || (maxLength && text->size() > *maxLength))
        return {};
    return Json::tryParse(text->toUtf8());
}

} // namespace dizur
