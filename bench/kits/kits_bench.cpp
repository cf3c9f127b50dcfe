/*
 * Budgets the listing of thirty kits of over 20 MB each against openssl and unzip reading the same
 * files, so the limit follows the speed of the machine.
 */
#include "budget.h"
#include "sample/sample_kits.h"
#include "services/kits/building_projects_store.h"
#include "support/sandbox.h"

#include <QProcess>
#include <QRandomGenerator>

namespace dizur {
namespace {

// Fills whole words of four bytes, so size must be a multiple of 4. The fixed seed gives the same
// bytes on each call.
QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator(1).fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

void runQuietly(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForFinished(-1) && process.exitCode() == 0) << program;
}

TEST(KitsBench, ListingThirtyLargeKits)
{
    const Sandbox sandbox;
    const BuildingProjectsStore store({.mode = StorageMode::Local});
    sample::Kit kit;
    kit.attach("assets/one.pdf", noise(10 << 20));
    kit.attach("assets/two.pdf", noise(10 << 20));
    // Packed once: a byte in the archive's comment makes each copy a kit of its own.
    const QByteArray packed = kit.archive().chopped(2).append("\1\0", 2);
    QStringList files;
    // The archive now ends in a comment length of 1, so each copy needs exactly one mark after it:
    // 'A' to '^' for 30 files.
    for (char mark = 'A'; files.size() < 30; ++mark)
        files.append(await(store.importBytes(packed + mark)).file);

    const double reference = millisecondsOf([&] {
        runQuietly("openssl", QStringList{"dgst", "-sha256"} + files);
        for (const QString& file : files)
            runQuietly("unzip", {"-t", file});
    });
    const auto list = [&] { EXPECT_EQ(await(store.list()).size(), 30); };
    budget("listing, against openssl and unzip", millisecondsOf(list) / reference, 2, "times");
    budget("longest stall while listing", longestStallOf(list), 25);
}

} // namespace
} // namespace dizur
