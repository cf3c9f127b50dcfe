#pragma once

#include "core/error.h"
#include "core/json.h"

#include <mutex>

namespace dizur {

/// A preferences file that cannot be read. It is left as it is.
class DamagedPreferences : public Error {
public:
    explicit DamagedPreferences(const QString& path);
};

/// The user's settings: one JSON file in the application-support folder, read at each use. Safe on any thread.
/// Every operation throws when the file cannot be read or written, and a file that cannot be read is never replaced.
class Preferences {
public:
    static Preferences& get();

    /// Nothing when the key is missing or holds another type.
    std::optional<QString> getString(const QString& key) const { return value(key).optString(); }
    std::optional<qint64> getInt(const QString& key) const { return value(key).optInt(); }
    std::optional<double> getDouble(const QString& key) const { return value(key).optNumber(); }
    std::optional<bool> getBool(const QString& key) const { return value(key).optBool(); }
    std::optional<QStringList> getStringList(const QString& key) const;
    bool contains(const QString& key) const { return !value(key).isNull(); }

    /// A text, a number, a truth value or Json::arrayOf(texts). Null, or an empty optional, removes the key.
    void set(const QString& key, const Json& value);
    /// As set(), but a failure becomes a state error with the text given, for the user.
    void set(const QString& key, const Json& value, const QString& failure);
    void remove(const QString& key) { set(key, nullptr); }
    /// As set() for each member of the object, all or none.
    void setAll(const Json& values);

    /// Every key and value.
    Json all() const;
    QString path() const;
    /// Renames a damaged file, unchanged, out of the way, so that the settings start afresh; gives its new path.
    QString setAsideDamaged();

private:
    Preferences() = default;
    Json value(const QString& key) const { return all()[key]; }

    mutable std::recursive_mutex m_mutex;
};

} // namespace dizur
