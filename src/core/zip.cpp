#include "core/zip.h"

#include "core/disk_steps.h"
#include "core/files.h"

#include <QScopeGuard>
#include <QSet>

#include <zip.h>

namespace dizur {
namespace {

class LibraryError {
public:
    LibraryError() { zip_error_init(&m_error); }
    LibraryError(const LibraryError&) = delete;
    ~LibraryError() { zip_error_fini(&m_error); }
    operator zip_error_t*() { return &m_error; }

private:
    zip_error_t m_error;
};

Error readError(zip_error_t* error)
{
    return Error::format(u"ZIP-filen kunde inte läsas: "_s + QString::fromUtf8(zip_error_strerror(error)));
}

Error writeError(zip_error_t* error, const QString& path)
{
    return Error::fileSystem(u"ZIP-filen kunde inte skrivas: "_s + QString::fromUtf8(zip_error_strerror(error)), path);
}

/// The archive takes over the source. Null, with the error set, when either is unusable.
zip_t* openSource(zip_source_t* source, int flags, zip_error_t* error)
{
    zip_t* archive = source ? zip_open_from_source(source, flags, error) : nullptr;
    if (!archive)
        zip_source_free(source);
    return archive;
}

qint64 clamped(zip_uint64_t size)
{
    return qint64(std::min<zip_uint64_t>(size, std::numeric_limits<qint64>::max()));
}

bool isLink(zip_t* archive, zip_uint64_t index)
{
    constexpr zip_uint32_t typeMask = 0170000;
    constexpr zip_uint32_t linkType = 0120000;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive, index, 0, &system, &attributes);
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & typeMask) == linkType;
}

} // namespace

ZipSizeError::ZipSizeError(const QString& entryName)
    : Error(u"ZIP-postens storlek stämmer inte: "_s + entryName, Kind::Format)
{
}

ZipReader ZipReader::fromFile(const QString& path)
{
    if (fileSize(path) == 0)
        return fromBytes({});
    LibraryError error;
    zip_t* archive = openSource(zip_source_file_create(path.toUtf8().constData(), 0, -1, error), ZIP_RDONLY, error);
    if (!archive)
        throw readError(error);
    return {archive, {}};
}

ZipReader ZipReader::fromBytes(const QByteArray& bytes)
{
    // The library takes no bytes at all for an archive without entries.
    if (bytes.isEmpty())
        throw Error::format(u"ZIP-filen är tom."_s);
    LibraryError error;
    zip_t* archive = openSource(zip_source_buffer_create(bytes.constData(), bytes.size(), 0, error), ZIP_RDONLY, error);
    if (!archive)
        throw readError(error);
    return {archive, bytes};
}

ZipReader::ZipReader(zip* archive, QByteArray bytes) : m_bytes(std::move(bytes)), m_archive(archive, zip_discard)
{
    QSet<QString> names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat) != 0)
            throw readError(zip_get_error(archive));
        const QString name = QString::fromUtf8(stat.name);
        m_entries.append({
            .name = name,
            .size = clamped(stat.size),
            .compressedSize = clamped(stat.comp_size),
            .isDirectory = name.endsWith(u'/') || name.endsWith(u'\\'),
            .isLink = isLink(archive, index),
            .isEncrypted = stat.encryption_method != ZIP_EM_NONE,
            .isDuplicate = names.contains(name),
            .index = qsizetype(index),
        });
        names.insert(name);
    }
}

const ZipEntry* ZipReader::find(const QString& name) const
{
    const auto found = std::ranges::find(m_entries, name, &ZipEntry::name);
    return found == m_entries.end() ? nullptr : &*found;
}

QByteArray ZipReader::read(const ZipEntry& entry, Crc crc) const
{
    QByteArray content;
    content.reserve(std::min<qint64>(entry.size, 32 << 20)); // the size is only a claim so far
    readInChunks(entry, [&](QByteArrayView chunk) { content.append(chunk); }, crc);
    return content;
}

void ZipReader::readInChunks(const ZipEntry& entry, const std::function<void(QByteArrayView)>& consume, Crc crc) const
{
    zip_file_t* file = zip_fopen_index(m_archive.get(), entry.index, 0);
    if (!file)
        throw readError(zip_get_error(m_archive.get()));
    const auto close = qScopeGuard([file] { zip_fclose(file); });

    QByteArray buffer(std::clamp<qint64>(entry.size, 1, 256 * 1024), Qt::Uninitialized);
    qint64 remaining = entry.size;
    zip_int64_t length = 0;
    // Once nothing remains, one more byte is asked for: it must not exist.
    while ((length = zip_fread(file, buffer.data(), std::clamp<qint64>(remaining, 1, buffer.size()))) > 0) {
        if (length > remaining)
            throw ZipSizeError(entry.name);
        remaining -= length;
        consume(QByteArrayView(buffer).first(length));
    }
    const int code = length < 0 ? zip_error_code_zip(zip_file_get_error(file)) : ZIP_ER_OK;
    if (remaining > 0 && (code == ZIP_ER_OK || code == ZIP_ER_CRC || code == ZIP_ER_INCONS))
        throw ZipSizeError(entry.name);
    if (code != ZIP_ER_OK && !(code == ZIP_ER_CRC && crc == Crc::Ignore))
        throw readError(zip_file_get_error(file));
}

void ZipWriter::addBytes(const QString& name, const QByteArray& bytes, Method method)
{
    m_items.append({name, {}, bytes, method});
}

void ZipWriter::addFile(const QString& name, const QString& path, Method method)
{
    m_items.append({name, path, {}, method});
}

void ZipWriter::writeTo(const QString& path) const
{
    createFolder(parentPath(path));
    reachDiskStep(DiskStep::Write, path);
    const QString temporary = path + u".tmp"_s;
    LibraryError error;
    zip_source_t* source = zip_source_file_create(temporary.toUtf8().constData(), 0, -1, error);
    zip_t* archive = openSource(source, ZIP_CREATE | ZIP_TRUNCATE, error);
    if (!archive)
        throw writeError(error, path);
    fillAndClose(archive, path);
    replaceFile(temporary, path);
}

QByteArray ZipWriter::toBytes() const
{
    LibraryError error;
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, error);
    zip_t* archive = openSource(buffer, ZIP_TRUNCATE, error);
    if (!archive)
        throw writeError(error, {});
    zip_source_keep(buffer);
    const auto release = qScopeGuard([buffer] { zip_source_free(buffer); });
    fillAndClose(archive, {});

    zip_stat_t stat;
    if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0)
        throw writeError(zip_source_error(buffer), {});
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    if (zip_source_read(buffer, bytes.data(), stat.size) != bytes.size())
        throw writeError(zip_source_error(buffer), {});
    return bytes;
}

void ZipWriter::fillAndClose(zip* archive, const QString& path) const
{
    constexpr zip_uint32_t deflateLevel = 6; // the library's own choice, 9, is much slower for next to no gain
    auto discard = qScopeGuard([archive] { zip_discard(archive); });
    for (const Item& item : m_items) {
        zip_source_t* source = item.path.isEmpty()
            ? zip_source_buffer(archive, item.bytes.constData(), item.bytes.size(), 0)
            : zip_source_file(archive, item.path.toUtf8().constData(), 0, -1);
        const zip_int64_t index =
            source ? zip_file_add(archive, item.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            throw writeError(zip_get_error(archive), item.name);
        }
        const bool deflate = item.method == Method::Deflate;
        zip_set_file_compression(archive, index, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, deflate ? deflateLevel : 0);
    }
    if (zip_close(archive) != 0)
        throw writeError(zip_get_error(archive), path);
    discard.dismiss();
}

} // namespace dizur
