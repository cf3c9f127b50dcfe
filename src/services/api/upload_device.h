#pragma once

#include "services/api/http_client.h"

#include <QFile>

#include <deque>

namespace dizur {

/// A request body that can be read only once, from its pieces and files in order, as the connection drains: it is never
/// held whole, and never sent again.
class UploadDevice : public QIODevice {
public:
    /// Opens every file at once, so that nothing is sent when one of them cannot be read.
    explicit UploadDevice(const QList<BodyPiece>& pieces);

    qint64 length() const { return m_length; }
    /// Set when a file gave out before its end.
    const std::optional<Error>& failure() const { return m_failure; }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_left; }

private:
    struct Source {
        std::unique_ptr<QIODevice> device;
        qint64 left;
        QString path;
    };

    void add(std::unique_ptr<QIODevice> device, const QString& path);
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

    std::deque<Source> m_sources;
    qint64 m_length = 0;
    qint64 m_left = 0;
    std::optional<Error> m_failure;
};

} // namespace dizur
