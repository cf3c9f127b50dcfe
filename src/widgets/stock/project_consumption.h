#pragma once

#include "services/account/app_settings.h"
#include "widgets/kit/surface.h"

namespace dizur {

struct ProjectConsumptionTarget {
    Id id = 0;
    QString title;

    /// What the server files a change of quantity under.
    QString purposeText(qint64 delta) const;

    bool operator==(const ProjectConsumptionTarget&) const = default;
};

/// The one project that every screen books stock changes to. It is never stored, and holds only for the account that
/// chose it: another account's project ids mean something else.
class ProjectConsumptionContext {
public:
    /// Read it at the moment a change is sent.
    static std::optional<ProjectConsumptionTarget> target(const AppSettings& settings);
    static void setTarget(const AppSettings& settings, const ProjectConsumptionTarget& target);
    static void clear();

    /// Clears the target unless this account chose it.
    static void enterAccount(const AppSettings& settings);
};

/// "Till projekt": a checkbox row, or one icon button while `compact` holds. Nothing in local mode.
class ProjectConsumptionToggle : public Section {
public:
    explicit ProjectConsumptionToggle(AppSettings settings, Condition compact = false);

private:
    std::optional<ProjectConsumptionTarget> target() const { return ProjectConsumptionContext::target(m_settings); }
    View compactForm();
    View checkboxForm();
    Task<> setOn(bool on);
    Task<> pick();

    AppSettings m_settings;
    BusyFlag m_picking;
};

} // namespace dizur
