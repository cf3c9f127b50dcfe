#include "core/zip.h"
#include "support/sandbox.h"

#include <QtEndian>

namespace dizur {
namespace {

/// Offsets within a header of the central directory.
enum Field { Flags = 8, Crc = 16, Size = 24, Attributes = 38 };

QByteArray archiveOf(const QByteArray& content)
{
    ZipWriter writer;
    writer.addBytes("one", content);
    return writer.toBytes();
}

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
    writer.writeTo(sandbox.makeFile("out/å.zip", "an older file"));

    const ZipReader zip = ZipReader::fromFile(sandbox.path("out/å.zip"));
    ASSERT_EQ(zip.entries().size(), 3);
    EXPECT_LT(zip.entries()[0].compressedSize, 5000);
    EXPECT_EQ(zip.entries()[1].compressedSize, large.size());
    EXPECT_TRUE(zip.read(*zip.find("media/låda.bin")) == large);
    EXPECT_EQ(zip.read(*zip.find("empty")), "");
    EXPECT_EQ(zip.find("STORED"), nullptr);

    writer.addFile("gone", sandbox.path("missing"));
    EXPECT_THROW(writer.writeTo(sandbox.path("out/second.zip")), Error);
    EXPECT_EQ(listFolder(sandbox.path("out")).size(), 1);
}

TEST(Zip, AnEntryIsNeverInflatedPastItsDeclaredSize)
{
    const QByteArray honest = archiveOf(QByteArray(1'000'000, 'b'));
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
    EXPECT_TRUE(ZipReader::fromBytes(forged(plain, Attributes, 0120777U << 16)).entries()[0].isLink);
    EXPECT_TRUE(ZipReader::fromBytes(forged(plain, Flags, quint16(1))).entries()[0].isEncrypted);

    ZipWriter writer;
    writer.addBytes("one", "1");
    writer.addBytes("two", "2");
    const ZipReader twins = ZipReader::fromBytes(writer.toBytes().replace("two", "one"));
    EXPECT_FALSE(twins.entries()[0].isDuplicate);
    EXPECT_TRUE(twins.entries()[1].isDuplicate);

    const ZipReader wrongCrc = ZipReader::fromBytes(forged(plain, Crc, 1U));
    EXPECT_THROW(wrongCrc.read(wrongCrc.entries()[0]), Error);
    EXPECT_EQ(wrongCrc.read(wrongCrc.entries()[0], ZipReader::Crc::Ignore), "content");

    for (const QByteArray& bytes : {QByteArray(), QByteArray("no archive"), plain.chopped(5)})
        EXPECT_EQ(errorOf([&] { ZipReader::fromBytes(bytes); }).kind(), Error::Kind::Format);
}

} // namespace
} // namespace dizur
