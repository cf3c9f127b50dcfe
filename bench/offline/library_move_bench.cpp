/*
 * Fills the default offline library with 20,000 small files, moves it to the documents folder and
 * holds the longest stall of that move to its budget.
 */
#include "budget.h"
#include "services/offline/offline_library_storage.h"
#include "support/sandbox.h"

namespace dizur {
namespace {

TEST(OfflineLibraryBench, MovingManyFiles)
{
    constexpr int fileCount = 20'000;
    const Sandbox sandbox;
    for (int index = 0; index < fileCount; ++index) {
        // Integer division spreads the files over 20 folders of 1,000 each: index 12,345 lands in
        // folder 12.
        const QString folder = joinPath(OfflineLibraryStorage::defaultRoot(), intText(index / 1000));
        FileWriter(joinPath(folder, intText(index))).write(QByteArray(2000, char(index)));
    }
    OfflineMoveResult result;
    const auto move = [&] {
        auto task = OfflineLibraryStorage::moveToFolder(sandbox.folders.documents());
        while (!eventually([&] { return task.isDone(); })) {
        } // a slow disk needs longer than one wait allows
        result = await(std::move(task));
    };
    budget("Longest stall while moving a library of 20,000 files", longestStallOf(move), 16);
    EXPECT_EQ(result.copiedFiles, fileCount);
}

} // namespace
} // namespace dizur
