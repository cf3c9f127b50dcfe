/*
 * Keeps up to two photos, the latest used first, and a zoom for each view key. load() drops an
 * entry that failed or whose file changed, and otherwise shares it, so callers for the same path
 * wait for one decode.
 */
#include "widgets/pcb/photo_memory.h"

namespace dizur {

namespace {

// Takes its arguments by value because it is detached and runs on after load() has returned, even
// if its entry has been dropped.
Task<> decode(QString path, Completer<ZoomImage> result)
{
    try {
        result.complete(co_await ZoomImage::load(PictureSource::file(path)));
    } catch (const std::exception&) {
        result.fail(std::current_exception());
    }
}

} // namespace

Task<ZoomImage> PhotoMemory::load(const QString& path)
{
    const QString version = PictureSource::file(path).key;
    m_photos.removeIf(
        [&](const Kept& kept) { return kept.path == path && (kept.version != version || kept.photo.hasFailed()); });
    const auto known = std::ranges::find(m_photos, path, &Kept::path);
    if (known != m_photos.end()) {
        m_photos.move(known - m_photos.begin(), 0);
    } else {
        if (m_photos.size() == 2)
            m_photos.removeLast();
        m_photos.prepend({path, version, {}});
        decode(path, m_photos.first().photo).detach();
    }
    return m_photos.first().photo.wait();
}

void PhotoMemory::remember(const QString& viewKey, Zoom zoom)
{
    if (!viewKey.isEmpty())
        m_zooms.insert(viewKey, zoom);
}

void PhotoMemory::carryZoom(const QString& fromKey, const QString& toKey)
{
    if (m_zooms.contains(fromKey) && !m_zooms.contains(toKey))
        remember(toKey, zoom(fromKey));
}

} // namespace dizur
