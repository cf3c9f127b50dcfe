/*
 * Loads the picture of the page shown in two steps: a loader's bytes are first put in a temporary
 * file, and the picture is then decoded from there. Each call to show() takes a new ticket, and an
 * older call that wakes from a wait finds its own outdated and leaves the picture and the failure
 * alone.
 */
#include "widgets/media/gallery_pictures.h"

#include "core/numbers.h"
#include "platform/folders.h"

namespace dizur {

Task<> GalleryPictures::show(qsizetype index)
{
    const int ticket = m_shows.next();
    m_picture = {};
    m_failure.clear();
    // The same page gets the same lane each time, so coming back to it waits for its loader to end
    // instead of missing the result. Neighbouring pages get different lanes.
    const auto turn = co_await m_lanes[index % m_lanes.size()].enter();
    if (m_shows.isCurrent(ticket))
        co_await runLoader(index);
    if (!m_shows.isCurrent(ticket))
        co_return;
    m_failure = m_loaderFailures.value(index);
    if (!m_failure.isEmpty())
        co_return;
    try {
        const ZoomImage decoded = co_await ZoomImage::load(m_items.at(index).image);
        if (m_shows.isCurrent(ticket))
            m_picture = decoded;
    } catch (const Error& error) {
        if (m_shows.isCurrent(ticket))
            m_failure = error.text();
    }
}

Task<> GalleryPictures::runLoader(qsizetype index)
{
    // The loader is taken out, so it runs once; what it threw is kept for later visits.
    const auto loader = std::exchange(m_items[index].loader, {});
    if (!loader || m_items.at(index).image.load)
        co_return;
    try {
        const PictureSource delivered = co_await putAside(index, co_await loader());
        m_items[index].image = delivered;
    } catch (const Error& error) {
        m_loaderFailures.insert(index, error.text());
    }
}

Task<PictureSource> GalleryPictures::putAside(qsizetype index, QByteArray bytes)
{
    try {
        if (!m_folder)
            m_folder.emplace(Folders::get().temporary(), u"dizur_gallery_"_s);
        const QString path = m_folder->file(intText(index));
        co_await inBackground([&] { writeFile(path, bytes); });
        co_return PictureSource::file(path);
    } catch (const Error&) {
        co_return PictureSource::bytes(bytes); // a full disk is no reason to withhold the picture
    }
}

} // namespace dizur
