#pragma once

#include "core/error.h"

#include <QList>

#include <functional>
#include <memory>

struct zip;

namespace dizur {

/// What the archive's directory says of an entry. None of it is checked, least of all the name: never join it to a
/// path.
struct ZipEntry {
    QString name;
    qint64 size = 0;
    qint64 compressedSize = 0;
    bool isDirectory = false;
    bool isLink = false;
    bool isEncrypted = false;
    bool isDuplicate = false; ///< an earlier entry has the same name
    qsizetype index = 0;

    bool isFile() const { return !isDirectory && !isLink; }
};

/// The content of an entry is longer or shorter than declared.
class ZipSizeError : public Error {
public:
    explicit ZipSizeError(const QString& entryName);
};

/// Never inflates past an entry's declared size, so a caller bounds its memory by checking `size` first.
/// A damaged archive, and a name with a NUL in it, give a format error in Swedish that says what to do. One reader
/// serves one thread at a time.
class ZipReader {
public:
    enum class Crc { Check, Ignore };

    static ZipReader fromFile(const QString& path);
    static ZipReader fromBytes(const QByteArray& bytes);

    /// In the archive's order.
    const QList<ZipEntry>& entries() const { return m_entries; }
    /// The first entry of exactly this name, or null.
    const ZipEntry* find(const QString& name) const;

    QByteArray read(const ZipEntry& entry, Crc crc = Crc::Check) const;
    void readInChunks(
        const ZipEntry& entry, const std::function<void(QByteArrayView)>& consume, Crc crc = Crc::Check) const;

private:
    /// `written` gives the archive's bytes as they are stored, for a look at the names that the library hides.
    ZipReader(zip* archive, QByteArray bytes, const std::function<QByteArrayView()>& written);

    QByteArray m_bytes;
    std::unique_ptr<zip, void (*)(zip*)> m_archive;
    QList<ZipEntry> m_entries;
};

/// Collects entries and then writes them all, in order. An added file is streamed, and must stay until then.
class ZipWriter {
public:
    enum class Method { Store, Deflate };

    void addBytes(const QString& name, const QByteArray& bytes, Method method = Method::Deflate);
    void addFile(const QString& name, const QString& path, Method method = Method::Deflate);

    /// Replaces the file, and only with a complete archive.
    void writeTo(const QString& path) const;
    QByteArray toBytes() const;

private:
    struct Item {
        QString name;
        QString path;
        QByteArray bytes;
        Method method;
    };

    void fillAndClose(zip* archive, const QString& path) const;

    QList<Item> m_items;
};

} // namespace dizur
