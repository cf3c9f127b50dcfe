#include "services/archive/batch_images.h"

namespace dizur {

Task<QByteArray> BatchImages::bytes(Id lot, Id image, bool thumbnail) const
{
    const auto [entry, isNew] = m_downloads->try_emplace({lot, image, thumbnail});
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
