/*
 * Reads and writes ZIP archives through libzip and turns its error codes into messages for the
 * user. A reader lists the entries once, in its constructor, where it turns down names with a NUL;
 * it inflates an entry only when asked, and holds it to the declared size. A writer only queues
 * items; writeTo() and toBytes() both open a new archive and leave the packing to fillAndClose().
 * The handles have strict ownership: openSource() takes over a source, and an archive ends in
 * either zip_close() or zip_discard().
 */
#include "core/zip.h"

#include "core/disk_steps.h"
#include "core/files.h"
#include "core/portable_name.h"

#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QtEndian>

#include <zip.h>

namespace dizur {
namespace {

// Owns a library error and passes for the pointer that the C functions want. A copy would release
// the same error twice, hence none.
class LibraryError {
public:
    LibraryError() { zip_error_init(&m_error); }
    LibraryError(const LibraryError&) = delete;
    ~LibraryError() { zip_error_fini(&m_error); }
    operator zip_error_t*() { return &m_error; }

private:
    zip_error_t m_error;
};

constexpr QByteArrayView centralSignature = "PK\1\2";
// The name follows this fixed part; its length stands at offset 28.
constexpr qsizetype centralHeaderLength = 46;

/// What went wrong, and what the user can do about it. The library's own texts are English, and name no entry.
QString readFailure(int code, const QString& entryName, QByteArrayView start)
{
    const QString file = entryName.isEmpty() ? u"En fil"_s : u"Filen "_s + shownName(entryName);
    const QString again = u"Hämta eller skapa ZIP-filen på nytt."_s;
    switch (code) {
    case ZIP_ER_NOZIP:
        // Without its directory at the end, what begins as an archive has been cut short.
        if (!start.startsWith("PK\3\4"))
            return u"Filen är ingen ZIP-fil. Kontrollera att rätt fil är vald."_s;
        [[fallthrough]];
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return u"ZIP-filen är skadad eller ofullständig, kanske efter en avbruten överföring. Hämta eller skapa den på "
               u"nytt."_s;
    case ZIP_ER_MULTIDISK:
        return u"ZIP-filen är delad i flera delar, och sådana kan inte läsas. Packa filerna i en enda ZIP-fil."_s;
    case ZIP_ER_CRC: return file + u" i ZIP-filen är skadad: kontrollsumman stämmer inte. "_s + again;
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return file + u" i ZIP-filen är skadad och kan inte packas upp. "_s + again;
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP: return file + u" i ZIP-filen är krypterad. Packa filerna utan lösenord och försök igen."_s;
    case ZIP_ER_COMPNOTSUPP:
        return file + u" i ZIP-filen är packad på ett sätt som inte stöds. Packa om med vanlig ZIP-komprimering."_s;
    case ZIP_ER_MEMORY:
        return u"Minnet räckte inte till för att läsa ZIP-filen. Stäng andra program och försök igen."_s;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return u"ZIP-filen gick inte att läsa från disken. Kontrollera att den finns kvar och att du får läsa den."_s;
    default: return u"ZIP-filen kunde inte läsas (fel "_s + QString::number(code) + u"). "_s + again;
    }
}

Error readError(zip_error_t* error, const QString& entryName = {}, QByteArrayView start = {})
{
    return Error::format(readFailure(zip_error_code_zip(error), entryName, start));
}

Error writeError(zip_error_t* error, const QString& path)
{
    const bool isMemory = zip_error_code_zip(error) == ZIP_ER_MEMORY;
    const QString cause = isMemory ? u"minnet räckte inte till"_s
                                   : u"en fil att packa saknas, disken är full eller mappen är skrivskyddad"_s;
    return Error::fileSystem(u"ZIP-filen kunde inte skrivas: "_s + cause, path);
}

/// The library reads a NUL in a name as a blank, so "a\0.png" would pass for "a .png". The central directory holds the
/// names as they were written: this gives each of its names that has a NUL, under the name that the library makes of
/// it. Headers are found by their signature, wherever the directory starts.
QHash<QByteArray, QByteArray> namesWithNul(QByteArrayView zip)
{
    QHash<QByteArray, QByteArray> names;
    // The search goes on from the next byte, not from the end of the header, so that a chance
    // signature in file data cannot carry it past a real one. A length that points beyond the end
    // is cut to the bytes that are left.
    for (qsizetype at = zip.indexOf(centralSignature); at >= 0 && at + centralHeaderLength <= zip.size();
        at = zip.indexOf(centralSignature, at + 1)) {
        const qsizetype length = qFromLittleEndian<quint16>(zip.data() + at + 28);
        const QByteArrayView rest = zip.sliced(at + centralHeaderLength);
        const QByteArray name = rest.first(std::min(length, rest.size())).toByteArray();
        if (name.contains('\0'))
            names.insert(QByteArray(name).replace('\0', ' '), name);
    }
    return names;
}

/// The archive takes over the source. Null, with the error set, when either is unusable.
zip_t* openSource(zip_source_t* source, int flags, zip_error_t* error)
{
    // On success the archive owns the source and frees it; on failure it is still ours, and
    // freeing null does nothing.
    zip_t* archive = source ? zip_open_from_source(source, flags, error) : nullptr;
    if (!archive)
        zip_source_free(source);
    return archive;
}

// The library counts unsigned. Without the upper bound, a declared size of 2^63 or more would turn
// negative and slip under a caller's limit.
qint64 clamped(zip_uint64_t size)
{
    return qint64(std::min<zip_uint64_t>(size, std::numeric_limits<qint64>::max()));
}

// Unix archives keep the file mode in the upper 16 bits: of 0120777 the mask leaves 0120000, a
// symbolic link. Entries marked with another system never count as links.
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
        throw readError(error, {}, readFileStart(path, 4));
    // Mapped rather than read, and only for an archive that has a name with a blank.
    QFile file(path);
    // `file` and `copy` must outlive the view that the lambda returns, as a mapping ends with its
    // QFile. The constructor calls the lambda only while it runs, so locals are enough.
    QByteArray copy;
    const auto written = [&] {
        const uchar* mapped = file.open(QIODevice::ReadOnly) ? file.map(0, file.size()) : nullptr;
        if (!mapped)
            copy = readFile(path);
        return mapped ? QByteArrayView(mapped, file.size()) : QByteArrayView(copy);
    };
    return {archive, {}, written};
}

ZipReader ZipReader::fromBytes(const QByteArray& bytes)
{
    // The library takes no bytes at all for an archive without entries.
    if (bytes.isEmpty())
        throw Error::format(u"ZIP-filen är tom."_s);
    LibraryError error;
    zip_t* archive = openSource(zip_source_buffer_create(bytes.constData(), bytes.size(), 0, error), ZIP_RDONLY, error);
    if (!archive)
        throw readError(error, {}, bytes);
    // The library reads straight from these bytes while the archive is open. The reader therefore
    // keeps a QByteArray that shares the block, declared before m_archive so that it is destroyed
    // after it.
    return {archive, bytes, [&] { return QByteArrayView(bytes); }};
}

ZipReader::ZipReader(zip* archive, QByteArray bytes, const std::function<QByteArrayView()>& written)
    : m_bytes(std::move(bytes)), m_archive(archive, zip_discard)
{
    // The archive is already in its unique_ptr here, so a throw in the loop discards it.
    QSet<QString> names;
    // Filled at the first name with a blank and kept for later ones, so the bytes are searched
    // once at most, and not at all when no name has a blank.
    std::optional<QHash<QByteArray, QByteArray>> nulNames;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat) != 0)
            throw readError(zip_get_error(archive));
        // The raw name is looked up because the keys of namesWithNul() are raw bytes too. A name
        // written with a real blank normally finds no key and passes.
        if (const QByteArray raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW); raw.contains(' ')) {
            if (!nulNames)
                nulNames = namesWithNul(written());
            if (const auto found = nulNames->constFind(raw); found != nulNames->cend())
                throw Error::format(u"Namnet på filen "_s + shownName(QString::fromUtf8(*found))
                    + u" i ZIP-filen har ett NUL-tecken. Ett sådant arkiv kan inte användas."_s);
        }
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
    // A claim of 4 GiB reserves 32 MiB; beyond that the array grows with the bytes that really
    // arrive.
    content.reserve(std::min<qint64>(entry.size, 32 << 20)); // the size is only a claim so far
    readInChunks(entry, [&](QByteArrayView chunk) { content.append(chunk); }, crc);
    return content;
}

// Chunks go out before the checksum is known, so after a throw the caller must discard whatever
// `consume` has received.
void ZipReader::readInChunks(const ZipEntry& entry, const std::function<void(QByteArrayView)>& consume, Crc crc) const
{
    zip_file_t* file = zip_fopen_index(m_archive.get(), entry.index, 0);
    if (!file)
        throw readError(zip_get_error(m_archive.get()), entry.name);
    const auto close = qScopeGuard([file] { zip_fclose(file); });

    // At least one byte even for an empty entry, since the loop ends with a one-byte read.
    QByteArray buffer(std::clamp<qint64>(entry.size, 1, 256 * 1024), Qt::Uninitialized);
    qint64 remaining = entry.size;
    zip_int64_t length = 0;
    // Once nothing remains, one more byte is asked for: it must not exist.
    while ((length = zip_fread(file, buffer.data(), std::clamp<qint64>(remaining, 1, buffer.size()))) > 0) {
        // For a declared size of 10 the loop can ask for 10 bytes, then for 1. If that byte comes,
        // 1 > 0 ends the reading before `consume` sees it.
        if (length > remaining)
            throw ZipSizeError(entry.name);
        remaining -= length;
        consume(QByteArrayView(buffer).first(length));
    }
    const int code = length < 0 ? zip_error_code_zip(zip_file_get_error(file)) : ZIP_ER_OK;
    // Missing bytes can also spoil the checksum, so a short entry is reported by its size first,
    // even with Crc::Ignore. Damaged compressed data keeps its own message.
    if (remaining > 0 && (code == ZIP_ER_OK || code == ZIP_ER_CRC || code == ZIP_ER_INCONS))
        throw ZipSizeError(entry.name);
    if (code != ZIP_ER_OK && !(code == ZIP_ER_CRC && crc == Crc::Ignore))
        throw readError(zip_file_get_error(file), entry.name);
}

void ZipWriter::addBytes(const QString& name, const QByteArray& bytes, Method method)
{
    // The empty path is what tells fillAndClose() to take the bytes.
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
    // Written beside the target, so that a failure before replaceFile() leaves the former file as
    // it was. ZIP_TRUNCATE drops whatever an earlier attempt left under this name.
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
    // Closing or discarding the archive gives up its hold on the buffer. The extra reference keeps
    // the result readable after that, and the guard releases it on every way out. It has to come
    // after openSource(), which frees the source itself on failure.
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
    // zip_close() frees the archive only when it succeeds; until then each throw has to discard
    // it.
    auto discard = qScopeGuard([archive] { zip_discard(archive); });
    for (const Item& item : m_items) {
        // The bytes are not copied here: the library reads them in zip_close(), so the items must
        // stay unchanged until then.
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
