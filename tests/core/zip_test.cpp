/*
 * Writes archives, reads them back and checks what the reader refuses. Bad archives are made from
 * good ones: archiveOf() packs a single entry, and forged() or a direct edit then changes a few
 * bytes. Some damage stops the archive from being opened, while other damage shows only as a mark
 * on the entry or when its content is read, so the tests keep those two moments apart.
 */
#include "core/zip.h"
#include "support/sandbox.h"

#include <QtEndian>

namespace dizur {
namespace {

/// Offsets within a header of the central directory.
enum Field { Flags = 8, Method = 10, Crc = 16, Size = 24, Attributes = 38, Name = 46 };

QByteArray archiveOf(const QByteArray& content)
{
    ZipWriter writer;
    writer.addBytes("one", content);
    return writer.toBytes();
}

// Overwrites one field in the last central header, so with several entries only the last one
// changes. The type of the value decides how many bytes are written: Flags and Method are two
// bytes each and adjacent, so a 32-bit value at Flags would also overwrite Method.
template <class Number>
QByteArray forged(QByteArray zip, Field field, Number value)
{
    qToLittleEndian(value, zip.data() + zip.lastIndexOf("PK\1\2") + field);
    return zip;
}

TEST(Zip, FilesAndBytesSurviveARoundTrip)
{
    const Sandbox sandbox;
    const QByteArray large(600'000, 'z');
    ZipWriter writer;
    writer.addFile("media/låda.bin", sandbox.makeFile("låda", large));
    writer.addBytes("stored", large, ZipWriter::Method::Store);
    writer.addBytes("empty", {});
    // The target already exists, so this also shows that an older file is replaced.
    writer.writeTo(sandbox.makeFile("out/å.zip", "an older file"));

    const ZipReader zip = ZipReader::fromFile(sandbox.path("out/å.zip"));
    ASSERT_EQ(zip.entries().size(), 3);
    EXPECT_LT(zip.entries()[0].compressedSize, 5000);
    EXPECT_EQ(zip.entries()[1].compressedSize, large.size());
    EXPECT_TRUE(zip.read(*zip.find("media/låda.bin")) == large);
    EXPECT_EQ(zip.read(*zip.find("empty")), "");
    EXPECT_EQ(zip.find("STORED"), nullptr);

    // A missing source is not noticed when it is added but when the archive is written. That
    // failure may leave neither second.zip nor a temporary file behind, hence the count of one.
    writer.addFile("gone", sandbox.path("missing"));
    EXPECT_THROW(writer.writeTo(sandbox.path("out/second.zip")), Error);
    EXPECT_EQ(listFolder(sandbox.path("out")).size(), 1);
}

TEST(Zip, AnEntryIsNeverInflatedPastItsDeclaredSize)
{
    const QByteArray honest = archiveOf(QByteArray(1'000'000, 'b'));
    // Two sizes are below the real million and one is a single byte above it. Too much and too
    // little content must both fail, and the callback may not have received more than was declared
    // by then.
    for (const quint32 declared : {0, 10, 1'000'001}) {
        const ZipReader zip = ZipReader::fromBytes(forged(honest, Size, declared));
        qint64 received = 0;
        const auto count = [&](QByteArrayView chunk) { received += chunk.size(); };
        EXPECT_THROW(zip.readInChunks(zip.entries()[0], count), ZipSizeError) << declared;
        EXPECT_LE(received, declared);
    }
}

TEST(Zip, DangerousEntriesAreMarkedAndDamageIsRefused)
{
    const QByteArray plain = archiveOf("content");
    EXPECT_TRUE(ZipReader::fromBytes(plain).entries()[0].isFile());
    // The upper 16 bits of the attributes hold the Unix mode, hence the shift.
    EXPECT_TRUE(ZipReader::fromBytes(forged(plain, Attributes, 0120777U << 16)).entries()[0].isLink);
    EXPECT_TRUE(ZipReader::fromBytes(forged(plain, Flags, quint16(1))).entries()[0].isEncrypted);

    ZipWriter writer;
    writer.addBytes("one", "1");
    writer.addBytes("two", "2");
    // The replacement reaches both the local and the central header, and the equal length keeps
    // the offsets valid. Only the later of two equal names is marked.
    const ZipReader twins = ZipReader::fromBytes(writer.toBytes().replace("two", "one"));
    EXPECT_FALSE(twins.entries()[0].isDuplicate);
    EXPECT_TRUE(twins.entries()[1].isDuplicate);

    const ZipReader wrongCrc = ZipReader::fromBytes(forged(plain, Crc, 1U));
    EXPECT_THROW(wrongCrc.read(wrongCrc.entries()[0]), Error);
    EXPECT_EQ(wrongCrc.read(wrongCrc.entries()[0], ZipReader::Crc::Ignore), "content");

    for (const QByteArray& bytes : {QByteArray(), QByteArray("no archive"), plain.chopped(5)})
        EXPECT_EQ(errorOf([&] { ZipReader::fromBytes(bytes); }).kind(), Error::Kind::Format);
}

TEST(Zip, TheLibrarysFailuresAreToldInSwedishWithWhatToDo)
{
    const QByteArray plain = archiveOf("content");
    QByteArray otherDisk = plain;
    // Without an archive comment the end record is the last 22 bytes, and its disk number starts
    // at byte 4.
    qToLittleEndian(quint16(1), otherDisk.data() + otherDisk.size() - 22 + 4);
    const QString damaged = "ZIP-filen är skadad eller ofullständig, kanske efter en avbruten överföring. Hämta eller "
                            "skapa den på nytt.";
    // The third archive loses the rest of its central header after ten bytes but keeps its end
    // record, so the archive is recognised and the damage is met in the directory.
    const std::pair<QByteArray, QString> unopened[] = {
        {"no archive", "Filen är ingen ZIP-fil. Kontrollera att rätt fil är vald."},
        {plain.chopped(5), damaged},
        {plain.left(plain.lastIndexOf("PK\1\2") + 10) + plain.right(22), damaged},
        {otherDisk, "ZIP-filen är delad i flera delar, och sådana kan inte läsas. Packa filerna i en enda ZIP-fil."},
    };
    for (const auto& [bytes, message] : unopened)
        EXPECT_EQ(errorOf([&] { ZipReader::fromBytes(bytes); }).message(), message);

    const std::pair<QByteArray, QString> unread[] = {
        {forged(plain, Crc, 1U),
            "Filen one i ZIP-filen är skadad: kontrollsumman stämmer inte. Hämta eller skapa ZIP-filen på nytt."},
        {forged(plain, Flags, quint16(1)),
            "Filen one i ZIP-filen är krypterad. Packa filerna utan lösenord och försök igen."},
        {forged(plain, Method, quint16(6)),
            "Filen one i ZIP-filen är packad på ett sätt som inte stöds. Packa om med vanlig ZIP-komprimering."},
    };
    // These archives open without error; the refusal comes when the entry is read, and it names
    // the entry.
    for (const auto& [bytes, message] : unread) {
        const ZipReader zip = ZipReader::fromBytes(bytes);
        const Error error = errorOf([&] { zip.read(zip.entries()[0]); });
        EXPECT_EQ(error.message(), message);
        EXPECT_EQ(error.kind(), Error::Kind::Format);
    }
}

TEST(Zip, ANulInANameIsRefusedRatherThanReadAsABlank)
{
    const Sandbox sandbox;
    ZipWriter writer;
    writer.addBytes("a b.png", "1");
    writer.addBytes("con@.png", "2");
    QByteArray zip = writer.toBytes();
    // The last occurrence is the name in the central directory. One byte replaces another, so no
    // offset moves, and the local header keeps its "@".
    zip[zip.lastIndexOf("con@.png") + 3] = '\0';

    const QString refusal = "Namnet på filen con\\x00.png i ZIP-filen har ett NUL-tecken. Ett sådant arkiv kan inte "
                            "användas.";
    EXPECT_EQ(errorOf([&] { ZipReader::fromBytes(zip); }).message(), refusal);
    EXPECT_EQ(errorOf([&] { ZipReader::fromFile(sandbox.makeFile("nul-i-namnet.zip", zip)); }).message(), refusal);
    // The writer builds its bytes anew here, so this archive has no NUL and its ordinary blank is
    // accepted.
    EXPECT_EQ(ZipReader::fromBytes(writer.toBytes()).entries()[0].name, "a b.png");
}

} // namespace
} // namespace dizur
