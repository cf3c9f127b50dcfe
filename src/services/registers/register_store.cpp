/*
 * Sends each register operation to the place that holds its kind: materials to the server's
 * register calls through ApiService, tools and consumables to the store that WorkshopStore::of
 * gives for the settings. Saving an existing item reads the register before it writes. Pictures go
 * through ApiService whatever the kind.
 */
#include "services/registers/register_store.h"

#include "services/api/api_service.h"
#include "services/local/workshop_store.h"

namespace dizur {

Task<QList<RegisterItem>> RegisterStore::list() const
{
    if (m_kind == RegisterKind::Material)
        return ApiService(m_settings).registers().listMaterials(m_settings.workshopId());
    const auto store = WorkshopStore::of(m_settings);
    return m_kind == RegisterKind::Tool ? store->listTools() : store->listConsumables();
}

Task<RegisterItem> RegisterStore::save(RegisterDraft draft) const
{
    // A draft without a stored item is new and skips the read. Otherwise the lookup throws when
    // the item is gone, before anything is written.
    if (draft.stored)
        draft = draft.rebasedOn(co_await current(draft.stored->id()));
    const auto id = draft.stored ? std::optional(draft.stored->id()) : std::nullopt;
    // It is an empty text, not a null, that clears a field on the server.
    const auto empty = id && m_settings.isServer() ? RegisterDraft::Empty::AsText : RegisterDraft::Empty::AsNull;
    const auto store = WorkshopStore::of(m_settings);
    if (m_kind == RegisterKind::Tool)
        co_return co_await (
            id ? store->updateTool(*id, draft.toolFields(empty)) : store->createTool(draft.toolFields(empty)));

    // Consumables and materials share one set of fields; tools have their own and have returned
    // above.
    const SupplyFields fields = draft.supplyFields(empty);
    if (m_kind == RegisterKind::Consumable)
        co_return co_await (id ? store->updateConsumable(*id, fields) : store->createConsumable(fields));
    // Only materials get here. An update needs just the item's id, while a new one must also name
    // its workshop.
    const RegistersApi api = ApiService(m_settings).registers();
    co_return co_await (id ? api.updateMaterial(*id, fields) : api.createMaterial(m_settings.workshopId(), fields));
}

Task<RegisterItem> RegisterStore::current(Id item) const
{
    for (RegisterItem stored : co_await list()) {
        if (stored.id() == item)
            co_return stored;
    }
    // Reached for an empty register too, so save never turns an update of a lost item into a new
    // one.
    throw Error(u"Posten finns inte längre. Den kan ha tagits bort på en annan dator."_s);
}

Task<RegisterItem> RegisterStore::adjust(Id item, double delta) const
{
    if (m_kind == RegisterKind::Material)
        return ApiService(m_settings).registers().adjustMaterial(item, delta);
    return WorkshopStore::of(m_settings)->adjustConsumable(item, delta);
}

Task<> RegisterStore::remove(Id item) const
{
    if (m_kind == RegisterKind::Material)
        return ApiService(m_settings).registers().deleteMaterial(item);
    const auto store = WorkshopStore::of(m_settings);
    return m_kind == RegisterKind::Tool ? store->deleteTool(item) : store->deleteConsumable(item);
}

Task<> RegisterStore::addImage(Id item, const QString& path) const
{
    return ApiService(m_settings).registers().uploadWorkshopItemImage(m_kind, item, path);
}

} // namespace dizur
