#include "support/sandbox.h"

#include "core/database.h"
#include "platform/images.h"
#include "services/api/http_client.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace dizur {
namespace {

QImage plainImage(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

Sandbox::~Sandbox()
{
    restart();
}

void Sandbox::restart()
{
    // Work that is still under way must end while its files and fakes exist.
    const auto pools = qApp->findChildren<QThreadPool*>(Qt::FindDirectChildrenOnly);
    do {
        for (QThreadPool* pool : pools)
            pool->waitForDone();
        drainEvents();
    } while (std::ranges::any_of(pools, &QThreadPool::activeThreadCount));
    Database::closeAll();
    HttpClient::forgetServers();
}

QString Sandbox::makeFile(const QString& name, QByteArrayView content) const
{
    writeFile(path(name), content);
    return path(name);
}

FullDisk::FullDisk(const QString& pathPart)
    : DiskObserver([pathPart](DiskStep step, const QString& path) {
          if ((step == DiskStep::Write || step == DiskStep::Sync || step == DiskStep::Commit)
              && path.contains(pathPart))
              throw Error::fileSystem(u"Disken är full"_s, path);
      })
{
}

SlowDisk::SlowDisk(const QString& pathPart)
    : m_disk([this, pathPart](DiskStep step, const QString& path) {
          if (step == DiskStep::Write && path.contains(pathPart) && !m_released) {
              m_holding = true;
              m_gate.acquire();
          }
      })
{
}

void SlowDisk::release()
{
    if (!m_released.exchange(true))
        m_gate.release();
}

QByteArray samplePng(QSize size, QColor color)
{
    return encodePng(plainImage(size, color));
}

QByteArray sampleJpeg(QSize size, QColor color)
{
    return encodeJpeg(plainImage(size, color));
}

} // namespace dizur
