#pragma once

#include <QString>

namespace dizur {

/// A digest of data that comes piece by piece. Digests are 64 lower-case hexadecimal digits.
class Sha256 {
public:
    Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    ~Sha256();

    void add(QByteArrayView bytes);
    /// Call it once.
    QString finish();

private:
    void* m_context = nullptr; ///< the system library's
};

QString sha256(QByteArrayView bytes);
QString sha256OfFile(const QString& path);

} // namespace dizur
