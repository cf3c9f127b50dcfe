#pragma once

#include "core/state.h"
#include "models/registers/register_list.h"
#include "models/stock/location.h"
#include "screens/registers/register_texts.h"
#include "services/registers/register_store.h"

namespace dizur {

/// A register as last loaded. Its screen owns it, and lends it to the item page and the edit dialog above it.
class RegisterModel {
public:
    RegisterModel(AppSettings settings, RegisterKind kind) : m_store(std::move(settings), kind), m_list(kind) {}

    const RegisterStore& store() const { return m_store; }
    const AppSettings& settings() const { return m_store.settings(); }
    RegisterKind kind() const { return m_store.kind(); }
    bool holdsTools() const { return kind() == RegisterKind::Tool; }
    const RegisterTexts& texts() const { return RegisterTexts::of(kind()); }

    /// Never fails: a failure becomes error(), and leaves the items as they were.
    Task<> load();
    const BusyFlag& loading() const { return m_loading; }
    const QString& error() const { return m_error; }

    const RegisterList& list() const { return m_list; }
    const QList<Location>& locations() const { return m_locations; }
    /// Changes with the list.
    int revision() const { return m_revision; }

private:
    RegisterStore m_store;
    RegisterList m_list;
    QList<Location> m_locations;
    int m_revision = 0;
    Generation m_loads;
    BusyFlag m_loading;
    QString m_error;
};

} // namespace dizur
