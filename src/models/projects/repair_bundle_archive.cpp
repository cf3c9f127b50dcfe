/*
 * Unpacks a ZIP held in memory into a map from path to size, digest and, for the known documents,
 * content. unpack first walks the central directory in the raw bytes, then opens the same bytes
 * with ZipReader and ties what the reader reports to the headers already checked. Sizes are
 * therefore limited twice, as the headers declare them and as the reader gives them. A failed
 * check throws, so the caller gets the whole map or nothing.
 */
#include "models/projects/repair_bundle_archive.h"

#include "core/lists.h"
#include "core/portable_name.h"
#include "core/sha256.h"
#include "core/text.h"
#include "core/zip.h"

#include <QSet>
#include <QtEndian>

namespace dizur::repair_bundle {
namespace {

constexpr qint64 maxEntries = 1501;
constexpr qint64 maxEntryBytes = 25 << 20;
constexpr qint64 maxExpandedBytes = 200 << 20;
constexpr qint64 maxRatio = 600;

constexpr qint64 endRecordLength = 22;
constexpr qint64 centralHeaderLength = 46;
constexpr qint64 localHeaderLength = 30;
constexpr qint64 zip64Marker = 0xFFFF'FFFF;

/// A record's little-endian fields. Whoever makes one has checked that its fixed part lies within the file.
struct Fields {
    // A view, not a copy: the bytes must outlive every record made from them, including the
    // headers that checkCentralDirectory returns.
    QByteArrayView zip;
    qint64 start;

    // Both readers widen to 64 bits, so that sums of offsets and lengths cannot overflow in the
    // bounds checks.
    qint64 u16(int offset) const { return qFromLittleEndian<quint16>(zip.data() + start + offset); }
    qint64 u32(int offset) const { return qFromLittleEndian<quint32>(zip.data() + start + offset); }
};

struct CentralHeader : Fields {
    bool hasSignature() const { return u32(0) == 0x02014b50; }
    bool isEncrypted() const { return u16(8) & 1; }
    bool isStoredOrDeflated() const { return u16(10) == 0 || u16(10) == 8; }
    qint64 compressedSize() const { return u32(20); }
    qint64 size() const { return u32(24); }
    qint64 nameLength() const { return u16(28); }
    // The name, extra field and comment follow the fixed part. A header at 1000 with an 8-byte
    // name and neither of the others ends at 1054, where the next one starts.
    qint64 end() const { return start + centralHeaderLength + nameLength() + u16(30) + u16(32); }
    qint64 fileType() const { return (u32(38) >> 16) & 0xF000; }
    // Zero passes for entries that carry no Unix mode. A mode of 0x81A4 is masked to 0x8000 and
    // passes, while a symbolic link with 0xA1FF gives 0xA000 and is refused.
    bool isRegularFile() const { return fileType() == 0 || fileType() == 0x8000; }
    qint64 localOffset() const { return u32(42); }
    QByteArrayView name() const { return zip.sliced(start + centralHeaderLength, nameLength()); }
};

struct LocalHeader : Fields {
    // Uses the local header's own lengths, because its extra field may differ in size from the one
    // in the central directory.
    qint64 dataStart() const { return start + localHeaderLength + u16(26) + u16(28); }
    bool hasName(QByteArrayView name) const
    {
        // The length must match as well, or "raw/a.md" would be accepted where the file says
        // "raw/a.mdx".
        return u16(26) == name.size() && zip.sliced(start + localHeaderLength).startsWith(name);
    }
};

// Decides two things: which names are allowed whatever their folder, and, in inflate, whose
// content is kept.
bool isDocument(const QString& name)
{
    return name == manifestPath || name == originPath || name == assetsPath || requiredPaths().contains(name);
}

bool safePath(const QString& name)
{
    static const QStringList sourceExtensions{"md", "txt", "json", "rar"};
    static const QStringList mediaExtensions{
        "png", "jpg", "jpeg", "webp", "gif", "pdf", "svg", "txt", "md", "json", "csv", "stl", "step", "dxf", "bdv"};
    if (name.size() > 240 || name.contains(u'\\') || name.contains(u':') || !isPortablePath(name))
        return false;
    // Splitting keeps empty parts, so "raw//a.md", "/a" and "raw/" are all refused by the test for
    // an empty segment.
    const QStringList segments = name.split(u'/');
    if (segments.size() > 6 || segments.contains(u"") || segments.contains(u".") || segments.contains(u".."))
        return false;
    // Without a point, section gives the whole name, which matches no extension. "media/A.PNG"
    // passes thanks to the lower case, but document names are compared exactly.
    const QString extension = name.section(u'.', -1).toLower();
    return isDocument(name) || (name.startsWith(u"raw/") && sourceExtensions.contains(extension))
        || (name.startsWith(u"media/") && mediaExtensions.contains(extension));
}

Fields findEndRecord(QByteArrayView zip)
{
    // Must come first: a shorter file would make `last` negative and let the field reads run
    // outside the data.
    require(zip.size() >= endRecordLength && zip.size() <= maxZipBytes && zip.startsWith("PK"),
        u"ZIP-filen är tom, för stor eller ogiltig (max 64 MiB)."_s);
    const qint64 last = zip.size() - endRecordLength;
    // Searches backwards, as a comment of up to 65535 bytes may follow the record. With 1000 bytes
    // and a 10-byte comment, `last` is 978 and the record is found at 968. The signature is not
    // enough; the stated comment length must also reach exactly to the end of the file.
    for (qint64 commentLength = 0; commentLength <= std::min<qint64>(last, 0xFFFF); ++commentLength) {
        const Fields record{zip, last - commentLength};
        if (record.u32(0) == 0x06054b50 && record.u16(20) == commentLength)
            return record;
    }
    throw Error::format(u"ZIP saknar giltig centralkatalog."_s);
}

QString checkedName(const CentralHeader& header, qint64 directoryEnd, const QSet<QString>& earlierNames)
{
    // The fixed part must lie within the directory before any field is read.
    require(
        header.start + centralHeaderLength <= directoryEnd && header.hasSignature(), u"Skadad central ZIP-filpost."_s);
    // The bound on end() is what lets name() slice below, and the bound on the local offset is
    // what lets checkAgainstHeader read the local header. By the ratio, 1000 compressed bytes may
    // declare at most 600000, and 0 compressed bytes only an empty file.
    require(header.end() <= directoryEnd && header.nameLength() > 0 && header.compressedSize() != zip64Marker
            && header.localOffset() + localHeaderLength <= header.zip.size() && !header.isEncrypted()
            && header.isStoredOrDeflated() && header.size() <= maxEntryBytes
            && header.size() <= maxRatio * header.compressedSize(),
        u"Osäker komprimering, filstorlek eller ZIP-post."_s);
    const std::optional<QString> name = decodeUtf8(header.name());
    require(name.has_value(), u"Filnamn i ZIP måste vara UTF-8."_s);
    // Decoding drops a leading byte order mark, which would let one name pass for another.
    const bool isWhole = name->toUtf8().size() == header.nameLength();
    require(header.isRegularFile() && isWhole && safePath(*name) && !earlierNames.contains(*name),
        u"Otillåten filsökväg, länk eller dubblett: "_s + shownName(*name));
    return *name;
}

QList<CentralHeader> checkCentralDirectory(QByteArrayView zip)
{
    const Fields end = findEndRecord(zip);
    const qint64 count = end.u16(10);
    const bool isOneDisk = end.u16(4) == 0 && end.u16(6) == 0 && end.u16(8) == count;
    const qint64 directorySize = end.u32(12);
    qint64 position = end.u32(16);
    // The directory must end exactly where the end record starts: offset 5000 and size 300 require
    // the record at 5300. This also keeps the first position within the file.
    require(isOneDisk && count >= 2 && count <= maxEntries && position + directorySize == end.start,
        u"Ogiltigt, flerdelat eller ZIP64-arkiv."_s);

    QList<CentralHeader> headers;
    QSet<QString> names;
    qint64 total = 0;
    while (headers.size() < count) {
        const CentralHeader header{{zip, position}};
        names.insert(checkedName(header, end.start, names));
        total += header.size();
        // Judged after each header. Eight entries of 25 MiB just fit; one more byte is refused.
        require(total <= maxExpandedBytes, u"Paketet kan expandera till mer än 200 MiB."_s);
        headers.append(header);
        position = header.end();
    }
    // The counted headers must fill the directory exactly, with no bytes left between the last one
    // and the end record.
    require(position == end.start && names.contains(manifestPath), u"ZIP-katalog och manifest saknas eller avviker."_s);
    return headers;
}

/// The reader, or the server's, may take an entry's name and size from elsewhere than the header that was judged.
void checkAgainstHeader(const ZipEntry& entry, const CentralHeader& header)
{
    const LocalHeader local{{header.zip, header.localOffset()}};
    require(entry.isFile() && entry.name == QString::fromUtf8(header.name()) && local.hasName(header.name())
            && entry.size <= maxEntryBytes,
        u"Osäker fil i reparationspaketet."_s);
    // Checked before inflating, so the compressed data lies wholly within the file.
    require(local.dataStart() + header.compressedSize() <= header.zip.size(),
        u"ZIP-filens innehåll saknas: "_s + shownName(entry.name));
}

File inflate(const ZipReader& reader, const ZipEntry& entry)
{
    File file{.size = entry.size};
    Sha256 digest;
    // The digest covers every chunk, while the bytes are kept only for documents; large
    // attachments thus pass through without being gathered in memory.
    const auto take = [&, keep = isDocument(entry.name)](QByteArrayView chunk) {
        digest.add(chunk);
        if (keep)
            file.content.append(chunk);
    };
    try {
        // The CRC is not compared. For the files in the manifest, the inspector compares the
        // SHA-256 taken here instead.
        reader.readInChunks(entry, take, ZipReader::Crc::Ignore);
    } catch (const ZipSizeError&) {
        throw Error::format(u"ZIP-filens verkliga storlek avviker: "_s + shownName(entry.name));
    }
    file.sha256 = digest.finish();
    return file;
}

} // namespace

const QStringList& dataNames()
{
    static const QStringList names{
        "measurements", "measurement_plans", "components", "hypotheses", "decisions", "references"};
    return names;
}

QString dataPath(const QString& name)
{
    return u"data/"_s + name + u".json"_s;
}

// The manifest is not among these, since it does not list itself; checkCentralDirectory demands it
// separately.
const QStringList& requiredPaths()
{
    static const QStringList paths = QStringList{journalPath, transcriptPath} + mapped(dataNames(), dataPath);
    return paths;
}

Files unpack(const QByteArray& zip)
{
    const QList<CentralHeader> headers = checkCentralDirectory(zip);
    const ZipReader reader = ZipReader::fromBytes(zip);
    // Equal counts are established before entry.index is used to look up a header.
    require(reader.entries().size() == headers.size(), u"ZIP-katalogen och filerna stämmer inte."_s);

    Files files;
    qint64 total = 0;
    for (const ZipEntry& entry : reader.entries()) {
        checkAgainstHeader(entry, headers[entry.index]);
        total += entry.size;
        require(total <= maxExpandedBytes, u"För stort uppackat innehåll."_s);
        files.insert(entry.name, inflate(reader, entry));
    }
    return files;
}

} // namespace dizur::repair_bundle
