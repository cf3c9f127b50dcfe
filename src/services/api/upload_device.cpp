/*
 * Joins the pieces and files of a request body into one stream that is read front to back. The
 * constructor opens all sources and fixes the length; readData() then drains them one by one and
 * drops each when it is used up.
 */
#include "services/api/upload_device.h"

#include <QBuffer>

namespace dizur {
namespace {

Error unreadable(const QString& path)
{
    return Error::fileSystem(u"Filen kunde inte läsas."_s, path);
}

} // namespace

UploadDevice::UploadDevice(const QList<BodyPiece>& pieces)
{
    for (const BodyPiece& piece : pieces) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(piece.bytes);
        add(std::move(buffer), {});
        // A piece's bytes come before its file.
        if (piece.filePath)
            add(std::make_unique<QFile>(*piece.filePath), *piece.filePath);
    }
    m_left = m_length;
    // Unbuffered, so that `m_left` falls only by what the reader has really taken.
    open(ReadOnly | Unbuffered);
}

void UploadDevice::add(std::unique_ptr<QIODevice> device, const QString& path)
{
    if (!device->open(ReadOnly))
        throw unreadable(path);
    const qint64 size = device->size();
    m_length += size;
    // An empty source is left out, since readData() takes a read of nothing for a failure.
    if (size > 0)
        m_sources.push_back({std::move(device), size, path});
}

qint64 UploadDevice::readData(char* data, qint64 maxSize)
{
    if (m_sources.empty() || m_failure)
        return -1;
    if (maxSize == 0)
        return 0;
    Source& source = m_sources.front();
    // Stops at the size measured on opening, so a file that grows does not exceed the length. One
    // cut from 100 bytes to 60 fails with 40 left.
    const qint64 count = source.device->read(data, std::min(maxSize, source.left));
    if (count <= 0) {
        m_failure = unreadable(source.path);
        Q_EMIT readChannelFinished();
        return -1;
    }
    m_left -= count;
    source.left -= count;
    if (source.left == 0)
        m_sources.pop_front();
    return count;
}

} // namespace dizur
