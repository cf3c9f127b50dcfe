/*
 * Keeps the settings as one JSON object on disk with no copy in memory, so each read parses the
 * file anew. Changes go through setAll(), which reads the whole object, alters it and writes it
 * back. A damaged file makes all() throw, which stops reads and changes alike until
 * setAsideDamaged() moves it away.
 */
#include "platform/preferences.h"

#include "core/files.h"
#include "core/numbers.h"
#include "platform/clock.h"
#include "platform/folders.h"

namespace dizur {

Preferences& Preferences::get()
{
    static Preferences preferences;
    return preferences;
}

std::optional<QStringList> Preferences::getStringList(const QString& key) const
{
    const Json list = value(key);
    return list.isArray() ? std::optional(list.texts()) : std::nullopt;
}

void Preferences::set(const QString& key, const Json& value)
{
    setAll(Json::object({{key, value}}));
}

void Preferences::set(const QString& key, const Json& value, const QString& failure)
{
    // DamagedPreferences is an Error too, so it loses its type here.
    try {
        set(key, value);
    } catch (const Error&) {
        throw Error::state(failure);
    }
}

void Preferences::setAll(const Json& values)
{
    // Held from read to write, so that no other thread's change is lost in between; all() locks
    // again, which needs the recursive mutex.
    const std::scoped_lock lock(m_mutex);
    Json stored = all();
    const QByteArray before = stored.toUtf8(2);
    for (const auto& [key, value] : values.members()) {
        if (value.isNull())
            stored.remove(key);
        else
            stored.set(key, value);
    }
    // Compared as text, so values that change nothing cause no write.
    if (const QByteArray after = stored.toUtf8(2); after != before)
        writeFileSafely(path(), after);
}

Json Preferences::all() const
{
    const std::scoped_lock lock(m_mutex);
    const QString file = path();
    if (pathType(file) == PathType::Missing)
        return Json::object();
    const std::optional<Json> stored = Json::tryParse(readFile(file));
    if (!stored || !stored->isObject())
        throw DamagedPreferences(file);
    return *stored;
}

DamagedPreferences::DamagedPreferences(const QString& path)
    : Error(Error::fileSystem(u"Inställningsfilen är skadad och har inte ändrats"_s, path))
{
}

QString Preferences::setAsideDamaged()
{
    const std::scoped_lock lock(m_mutex);
    const QString file = path();
    // The time in the name keeps earlier damaged files apart.
    const QString kept = file + u".skadad_"_s + intText(nowUtc().microseconds());
    movePath(file, kept);
    return kept;
}

QString Preferences::path() const
{
    return applicationSupportPath(u"preferences.json"_s);
}

} // namespace dizur
