#include "services/archive/batch_images.h"

namespace dizur {

Task<QByteArray> BatchImages::bytes(Id lot, Id image, bool thumbnail) const
{
    auto [entry, isNew] = m_downloads->try_emplace({lot, image, thumbnail});
    // One that failed is fetched anew, as when its picture asks again once the server is back.
    if (!isNew && entry->second.hasFailed()) {
        entry->second = {};
        isNew = true;
    }
    // Only this copy is used after the wait, when the batch may be gone.
    const Completer<QByteArray> download = entry->second;
    if (isNew) {
        try {
            download.complete(co_await m_api.inventoryImageBytes(lot, image, thumbnail));
        } catch (const Error& error) {
            download.fail(error);
        }
    }
    co_return co_await download.wait();
}

} // namespace dizur
