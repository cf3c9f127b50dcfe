#pragma once

#include "services/account/app_settings.h"
#include "services/documents/is_current.h"

#include <array>
#include <set>

namespace dizur {

/// Which documents an account keeps offline automatically, and how much disk the downloads must leave free.
class DocumentSyncPreferences {
public:
    static constexpr std::array reserveChoicesMiB{512, 1024, 2048, 5120, 10240};
    static constexpr int defaultReserveMiB = reserveChoicesMiB.front();

    /// Switched off, and for all types.
    DocumentSyncPreferences() = default;
    /// Throws an argument error unless isValid().
    DocumentSyncPreferences(bool enabled, bool all, std::set<QString> categories);

    /// The categories are document types, and a choice that is switched on chooses something.
    static bool isValid(bool enabled, bool all, const std::set<QString>& categories);

    bool enabled() const { return m_enabled; }
    bool all() const { return m_all; }
    /// Kept, but ignored, while all() holds.
    const std::set<QString>& categories() const { return m_categories; }
    bool includes(const QString& type) const { return m_all || m_categories.contains(type); }
    bool operator==(const DocumentSyncPreferences&) const = default;

    /// What every document preference of the account begins with. Throws unless it is a server account.
    static QString key(const AppSettings& settings);

    /// The defaults when nothing valid is stored.
    static DocumentSyncPreferences load(const AppSettings& settings);
    void save(const AppSettings& settings, const IsCurrent& isCurrent) const;

    /// Throws for a stored value that is none of the choices.
    static int loadReserveMiB(const AppSettings& settings);
    static void saveReserveMiB(const AppSettings& settings, int value, const IsCurrent& isCurrent);

private:
    bool m_enabled = false;
    bool m_all = true;
    std::set<QString> m_categories;
};

} // namespace dizur
