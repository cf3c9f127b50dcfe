#pragma once

#include "core/task.h"
#include "models/registers/register_draft.h"
#include "services/account/app_settings.h"

namespace dizur {

/// One register, on the server or in the local file. A cheap value; its tasks do not need it to stay alive.
class RegisterStore {
public:
    RegisterStore(AppSettings settings, RegisterKind kind) : m_settings(std::move(settings)), m_kind(kind) {}

    const AppSettings& settings() const { return m_settings; }
    RegisterKind kind() const { return m_kind; }
    /// Materials exist on the server only. Nothing else here may be called unless this holds.
    bool isAvailable() const { return m_kind != RegisterKind::Material || m_settings.isServer(); }

    Task<QList<RegisterItem>> list() const;
    /// Creates the item, or updates the one that the draft was made from.
    Task<RegisterItem> save(const RegisterDraft& draft) const;
    /// Consumables and materials.
    Task<RegisterItem> adjust(Id item, double delta) const;
    Task<> remove(Id item) const;
    /// On the server only.
    Task<> addImage(Id item, const QString& path) const;

private:
    AppSettings m_settings;
    RegisterKind m_kind;
};

} // namespace dizur
