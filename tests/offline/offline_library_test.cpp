/*
 * Tests where the offline library lives and how it is moved to another disk and back. Each test
 * builds a sandbox first, since folders, preferences and free space are taken from it, and then
 * fills a small library at the default place. The account's documents folder is looked up anew
 * through the current root, so the same check of contents works before and after a move. Refused,
 * failed and interrupted moves must leave the old root in use with its files whole.
 */
#include "core/sha256.h"
#include "services/account/app_settings.h"
#include "services/offline/offline_library_storage.h"
#include "support/crash_test.h"

namespace dizur {
namespace {

using Library = OfflineLibraryStorage;

const AppSettings account{.mode = StorageMode::Server, .serverUrl = "http://verkstad", .userId = 7};
// Room that must remain beyond the files themselves, 32 MiB. With 11 bytes to copy, 33,554,443
// free bytes are enough and 33,554,442 are not.
constexpr qint64 spareBytes = 33'554'432;

QString documents()
{
    return Library::mediaDirectoryFor(account, "documents");
}

/// Two files of 11 bytes in all, and a disk to move them to.
QString fillLibrary()
{
    writeFile(joinPath(documents(), "a.pdf"), "manual");
    writeFile(joinPath(documents(), ".hidden", "b.json"), "sidor");
    return createFolder(joinPath(Folders::get().documents(), "disk"));
}

void expectLibraryWhole()
{
    EXPECT_EQ(readFile(joinPath(documents(), "a.pdf")), "manual");
    EXPECT_EQ(readFile(joinPath(documents(), ".hidden", "b.json")), "sidor");
}

// Expects a move to fail with this message and to change nothing: the root stays the same and the
// library is not left marked as moving, which would block later moves and downloads.
void expectRefusal(const QString& folder, const QString& message)
{
    const QString root = Library::currentRoot();
    const QString actual = errorOf(Library::moveToFolder(folder)).message();
    EXPECT_TRUE(actual.startsWith(message)) << actual;
    EXPECT_EQ(Library::currentRoot(), root);
    EXPECT_FALSE(Library::moveInProgress());
}

TEST(OfflineLibrary, EachAccountHasItsOwnFolders)
{
    const Sandbox sandbox;
    // An unknown kind of media is the caller's mistake and gives an argument error, not a new
    // folder.
    EXPECT_EQ(errorOf([] { Library::mediaDirectoryFor(account, "videos"); }).kind(), Error::Kind::Argument);
    const OfflineLibraryStatus status = await(Library::status());
    EXPECT_TRUE(status.isDefault && status.diskAvailable && status.fileCount == 0);

    EXPECT_EQ(documents(),
        applicationSupportPath("Dizur_Offlinebibliotek/accounts/" + sha256("http://verkstad|7") + "/documents"));
    // Case, surrounding spaces and trailing slashes in the address do not matter, so one account
    // does not end up with two libraries.
    EXPECT_EQ((AppSettings{.serverUrl = " HTTP://Verkstad// ", .userId = 7}.accountScope()), account.accountScope());
    EXPECT_EQ(AppSettings().accountScope(), sha256("|ingen-anvandare"));
}

TEST(OfflineLibrary, MovesAwayAndBackAndNeverTouchesTheOldCopy)
{
    Sandbox sandbox;
    const QString disk = fillLibrary();
    // Exactly the least that is accepted: the spare room plus the 6 and 5 bytes of the two files.
    sandbox.diskSpace.available = spareBytes + 11;
    const OfflineMoveResult moved = await(Library::moveToFolder(" " + disk + "/ "));
    EXPECT_EQ(moved.copiedFiles, 2);
    EXPECT_EQ(moved.copiedBytes, 11);
    EXPECT_EQ(moved.note,
        "Den tidigare kopian finns kvar på " + Library::defaultRoot() + ". Rensa den först efter manuell verifiering.");
    expectLibraryWhole();
    const OfflineLibraryStatus status = await(Library::status());
    EXPECT_EQ(status.rootPath, joinPath(disk, "Dizur_Offlinebibliotek"));
    EXPECT_TRUE(!status.isDefault && status.fileCount == 2 && status.totalBytes == 11 && status.freeBytes);
    // The folder already in use, written in capitals, is recognised as the same place; there is no
    // old copy to tell of.
    EXPECT_EQ(await(Library::moveToFolder(disk.toUpper())).note, std::nullopt);

    // The old copy still stands at the default place and is not overwritten, so it has to be
    // removed before the library can go back.
    EXPECT_TRUE(errorOf(Library::restoreDefault()).message().startsWith("Målmappen finns redan."));
    removeFolder(Library::defaultRoot());
    await(Library::restoreDefault());
    // Going home removes the setting instead of storing the default path in it.
    EXPECT_FALSE(sandbox.preferences.contains("dizur_offline_media_root_v1"));
    expectLibraryWhole();
    // The copy on the disk is left as it was, and the restored tree has as many entries, so no
    // extra files came along.
    EXPECT_EQ(listFolderTree(status.rootPath).size(), listFolderTree(Library::defaultRoot()).size());
}

TEST(OfflineLibrary, ADisconnectedDiskIsNeverStoodInFor)
{
    const Sandbox sandbox;
    const QString disk = fillLibrary();
    await(Library::moveToFolder(disk));
    // Only the library's folder is gone at first, then the whole disk; the two give different
    // messages.
    removeFolder(Library::currentRoot());
    EXPECT_TRUE(errorOf(documents).message().startsWith("Den valda offlinemappen saknas."));
    removeFolder(disk);
    EXPECT_TRUE(errorOf(documents).message().startsWith("Lagringsdisken är inte tillgänglig."));
    const OfflineLibraryStatus status = await(Library::status());
    EXPECT_TRUE(!status.diskAvailable && !status.freeBytes);
    expectRefusal(sandbox.folders.temporary(), "Det gamla offlinebibliotekets disk saknas.");
    // Neither the lookups nor the refused move may create the missing disk's folder, which would
    // pass for an empty library.
    EXPECT_FALSE(folderExists(disk));
}

TEST(OfflineLibrary, AnUnsafeMoveIsRefusedAndLeavesNothingBehind)
{
    Sandbox sandbox;
    const QString disk = fillLibrary();
    expectRefusal("disk", "Välj en fullständig sökväg.");
    expectRefusal(documents(), "Välj inte en mapp inuti det gamla offlinebiblioteket.");
    expectRefusal(sandbox.path("missing"), "Den valda disken eller mappen saknas.");
    // Unknown free space is refused just like space that is one byte short. The former value is
    // put back after each round, so the later cases fail for their own reasons.
    for (const std::optional<qint64> free : {std::optional<qint64>(), std::optional(spareBytes + 10)}) {
        const auto plenty = std::exchange(sandbox.diskSpace.available, free);
        expectRefusal(disk, "Ledigt diskutrymme är okänt eller otillräckligt");
        sandbox.diskSpace.available = plenty;
    }
    {
        const FullDisk full("a.pdf");
        expectRefusal(disk, "Disken är full");
    }
    {
        const DiskObserver faultyDisk([](DiskStep step, const QString& path) {
            // Changes each copied file's length when it is synced, after its bytes are written, so
            // only a check of the finished copy can notice.
            if (step == DiskStep::Sync)
                QFile::resize(path, 100);
        });
        expectRefusal(disk, "Verifieringen misslyckades. Originalet är kvar.");
    }
#ifndef Q_OS_WIN
    // Left out on Windows, where QFile::link makes a shortcut file and not a symbolic link.
    ASSERT_TRUE(QFile::link(disk, joinPath(documents(), "link")));
    ASSERT_TRUE(QFile::link(disk, sandbox.path("link")));
    expectRefusal(disk, "Symboliska länkar i offlinebiblioteket måste hanteras manuellt.");
    expectRefusal(sandbox.path("link"), "Den valda lagringsplatsen är inte en vanlig mapp.");
    // Has to go, or the last case would be refused for the link and never reach the preferences.
    removeFile(joinPath(documents(), "link"));
#endif
    EXPECT_TRUE(listFolder(disk).isEmpty());

    // Here saving the new location is what fails, and the old root must stay in use.
    const FullDisk full("preferences");
    expectRefusal(disk, "Kunde inte spara den nya lagringsplatsen.");
    expectLibraryWhole();
}

TEST(OfflineLibrary, AMoveAndDocumentDownloadsExcludeEachOther)
{
    const Sandbox sandbox;
    const QString disk = fillLibrary();
    EXPECT_EQ(await(Library::documentFreeBytes(documents())), sandbox.diskSpace.available);
    // Free space is told only for the documents folder; the library's root gives no value.
    EXPECT_EQ(await(Library::documentFreeBytes(Library::currentRoot())), std::nullopt);

    auto first = Library::beginDocumentOperation();
    auto second = Library::beginDocumentOperation();
    // Downloads are counted one by one: releasing the first must not open the way for a move while
    // the second is running.
    first.reset();
    expectRefusal(disk, "Dokumenthämtning pågår.");
    second.reset();

    // Asked before the move starts but answered during it, the probe gives no value, since its
    // folder is about to be replaced.
    auto probe = Library::documentFreeBytes(documents());
    auto move = Library::moveToFolder(disk);
    // The move claims the library as soon as it is called, before anything is awaited; otherwise a
    // download could slip in between.
    EXPECT_TRUE(Library::moveInProgress());
    EXPECT_THROW((void)Library::beginDocumentOperation(), Error);
    EXPECT_EQ(errorOf(Library::restoreDefault()).message(), "En flytt av offlinebiblioteket pågår redan.");
    EXPECT_EQ(await(std::move(probe)), std::nullopt);
    EXPECT_EQ(await(std::move(move)).copiedFiles, 2);
}

TEST(OfflineLibrary, ACrashAtAnyStepOfAMoveLeavesAWholeLibraryInUse)
{
    // Spells out the same disk folder that fillLibrary makes, since the step to be crashed takes
    // no arguments.
    CrashTest crash([] { await(Library::moveToFolder(joinPath(Folders::get().documents(), "disk"))); });
    while (crash.hasStepsLeft()) {
        Sandbox sandbox;
        const QString target = joinPath(fillLibrary(), "Dizur_Offlinebibliotek");
        crash.run(sandbox);
        // The root may change only when the move has run to its end; after a crash before that the
        // default is still the one in use.
        EXPECT_EQ(Library::currentRoot(), crash.finished() ? target : Library::defaultRoot());
        expectLibraryWhole();

        // Either the copy is complete, or the move can simply be made again.
        if (folderExists(target))
            sandbox.preferences.set("dizur_offline_media_root_v1", target);
        else
            await(Library::moveToFolder(parentPath(target)));
        expectLibraryWhole();
    }
}

} // namespace
} // namespace dizur
