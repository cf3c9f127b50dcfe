/*
 * Fetches the items and locations, builds the searchable list on a worker and swaps it in. The
 * revision rises last, which tells whoever caches by it that the list is new.
 */
#include "screens/registers/register_model.h"

#include "services/local/workshop_store.h"

namespace dizur {

Task<> RegisterModel::load()
{
    const auto loading = m_loading.hold();
    const int ticket = m_loads.next();
    m_error.clear();
    try {
        if (!m_store.isAvailable())
            throw Error::state(u"Material-registret kräver serverläge i den här versionen."_s);
        auto pendingItems = m_store.list();
        auto pendingLocations = WorkshopStore::of(settings())->listLocations();
        QList<RegisterItem> items = co_await pendingItems;
        const QList<Location> locations = co_await pendingLocations;
        // Prepared for searching and counting on a worker: a register may hold hundreds of thousands of items.
        RegisterList list =
            co_await inBackground([&items, kind = kind()] { return RegisterList(kind, std::exchange(items, {})); });
        // If load 2 starts while load 1 is waiting, load 1 discards its result, so an older answer
        // cannot replace a newer one. Its error is dropped likewise.
        if (!m_loads.isCurrent(ticket))
            co_return destroyInBackground(std::move(list));
        destroyInBackground(std::exchange(m_list, std::move(list)));
        m_locations = locations;
        ++m_revision;
    } catch (const Error& error) {
        if (m_loads.isCurrent(ticket))
            m_error = error.message();
    }
}

} // namespace dizur
