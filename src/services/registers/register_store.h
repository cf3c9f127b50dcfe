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
    /// Creates the item, or updates the one that the draft was made from. An update reads the item just before it
    /// is sent and keeps what another computer changed in the fields that the form left as they were shown.
    /// Fails when the item is gone.
    Task<RegisterItem> save(RegisterDraft draft) const;
    /// Consumables and materials.
    Task<RegisterItem> adjust(Id item, double delta) const;
    Task<> remove(Id item) const;
    /// On the server only.
    Task<> addImage(Id item, const QString& path) const;

private:
    /// The item as stored now; there is no read of one item, so the register is read.
    Task<RegisterItem> current(Id item) const;

    AppSettings m_settings;
    RegisterKind m_kind;
};

} // namespace dizur
