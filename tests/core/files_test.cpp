/*
 * Runs the file helpers on real files inside a Sandbox and checks what each one reports and what
 * it leaves on disk. Failures are brought about in three ways: a DiskObserver callback is told
 * each disk step with its path and may throw or alter the file, a forked child works on a tiny
 * disk of its own, and CrashTest stops a safe write at one step after another. An observer acts
 * from its construction to the end of its scope, so the files a test starts from are made before
 * it.
 */
#include "core/files.h"
#include "core/lists.h"
#include "core/sha256.h"
#include "support/crash_test.h"
#include "support/power_cut_disk.h"

#include <QDir>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace dizur {
namespace {

// Lets a whole folder be compared with one list, so that a stray file fails a test as surely as a
// missing one.
QStringList namesIn(const QString& folder)
{
    return mapped(listFolder(folder), &FolderEntry::name);
}

TEST(Paths, NamesAndExtensions)
{
    // The suffix starts at the last dot and keeps its case. A dot that opens the name starts no
    // suffix, nor does one in a folder's name, and a slash at the end is ignored: "a/b/" is named
    // "b".
    const QList<std::array<QString, 3>> cases = {
        {"a/b.tar.GZ", "b.tar.GZ", ".GZ"}, {"a/.png", ".png", ""}, {"a.b/c", "c", ""}, {"a/b/", "b", ""}, {"", "", ""}};
    for (const auto& [path, name, suffix] : cases) {
        EXPECT_EQ(baseName(path), name);
        EXPECT_EQ(extension(path), suffix);
    }
    EXPECT_EQ(joinPath("a/", "b", "c"), QDir::toNativeSeparators("a/b/c"));
}

TEST(Paths, InsideMeansStrictlyBelow)
{
    // The dots are resolved before comparing, so this path counts as /data/b, and a slash after
    // the folder changes nothing.
    EXPECT_TRUE(isInside("/data/", "/data/a/../b"));
    // A folder is not inside itself, /data2/a shares only the leading text, and /data/../etc
    // climbs out again.
    for (const char* path : {"/data", "/data/", "/data2/a", "/data/../etc", ""})
        EXPECT_FALSE(isInside("/data", path)) << path;
}

TEST(Files, CopiesAndMovesReplaceTheirTargetAndFailuresNameThePath)
{
    const Sandbox sandbox;
    const QByteArray large(700'000, 'x');
    const QString source = sandbox.makeFile("källa", large);
    const QString copy = sandbox.makeFile("a/copy", "old");
    copyFile(source, copy);
    // Copying a file onto itself must not empty it, as opening the target for writing before
    // reading would. The comparison of all the bytes below would show it.
    copyFile(copy, copy);
    // makeFile creates the target first, so the move has to replace a file that exists.
    movePath(copy, sandbox.makeFile("a/moved", "old"));
    EXPECT_EQ(namesIn(sandbox.path("a")), QStringList{"moved"});
    // Compared inside EXPECT_TRUE, so that a mismatch does not print 700 000 bytes.
    EXPECT_TRUE(readFile(sandbox.path("a/moved")) == large);

    const Error error = errorOf([&] { readFile(copy); });
    EXPECT_EQ(error.kind(), Error::Kind::FileSystem);
    EXPECT_TRUE(error.message().contains(copy));
    // The copy was moved away, so there is nothing to read. The existing target must keep its full
    // size, which it would lose if it were opened for writing before the missing source is
    // noticed.
    EXPECT_THROW(copyFile(copy, source), Error);
    EXPECT_EQ(fileSize(source), large.size());
}

TEST(Files, AWriteThatFailsLeavesNoFileCutShort)
{
    const Sandbox sandbox;
    const QString source = sandbox.makeFile("source", QByteArray(300'000, 'x'));
    for (const DiskStep failing : {DiskStep::Write, DiskStep::Sync}) {
        const DiskObserver disk([&](DiskStep step, const QString& where) {
            // Only the files being written have names that start with "new", so steps on other
            // paths go through.
            if (step == failing && baseName(where).startsWith(u"new"_s))
                throw Error::fileSystem("Fel", where);
        });
        EXPECT_THROW(writeFile(sandbox.path("out/new-written"), QByteArray(300'000, 'x')), Error);
        EXPECT_THROW(copyFile(source, sandbox.path("out/new-copy")), Error);
        // Both calls had a file under way when the step failed, and each must take its own away
        // again.
        EXPECT_EQ(namesIn(sandbox.path("out")), QStringList()) << int(failing);
    }
}

TEST(Files, AFailureSaysTheSystemsReasonInSwedish)
{
    const Sandbox sandbox;
    const QString folder = parentPath(sandbox.makeFile("mapp/fil", "x"));
    const QString file = sandbox.makeFile("ny", "y");
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { readFile(sandbox.path("borta")); }, "Filen kunde inte öppnas: filen eller mappen finns inte"},
#ifdef Q_OS_LINUX // Windows gives other reasons for these, such as a refused access for a folder in the way.
        {[&] { FileWriter writer(folder); }, "Filen kunde inte skapas: det är en mapp"},
        {[&] { movePath(file, folder); }, "Filen kunde inte flyttas på plats: det är en mapp"},
        {[&] { movePath(folder, file + "/under"); },
            "Filen kunde inte flyttas på plats: en del av sökvägen är ingen mapp"},
        {[&] { createFolder(file + "/under"); }, "Mappen kunde inte skapas: en del av sökvägen är ingen mapp"},
        {[&] { createFolder(file); }, "Mappen kunde inte skapas: det finns redan en fil med det namnet"},
#endif
    };
    for (const auto& [failing, message] : cases) {
        const Error error = errorOf(failing);
        EXPECT_EQ(error.kind(), Error::Kind::FileSystem);
        // The path follows in brackets and differs from run to run, so only the text before the
        // first " (" is compared.
        EXPECT_EQ(error.message().section(" (", 0, 0), message);
    }
}

#ifndef Q_OS_WIN
TEST(Files, AWriteThatTheDiskRefusesSaysWhyInSwedish)
{
    // A device that answers every write as a full disk would.
    const QString full = u"/dev/full"_s;
    // A device is neither file nor folder. Without this check, a system that lacks the device
    // would get an ordinary file made under /dev.
    if (pathType(full) != PathType::Other)
        GTEST_SKIP() << "no /dev/full here";
    // The same refusal has to come out of a write in one go and out of a streamed one, whose
    // single byte may be held back until finish().
    for (const auto& write :
        std::initializer_list<std::function<void()>>{[&] { writeFile(full, QByteArray(100'000, 'x')); },
            [&] {
                FileWriter writer(full);
                writer.write("x");
                writer.finish();
            }}) {
        const Error error = errorOf(write);
        EXPECT_EQ(error.kind(), Error::Kind::FileSystem);
        EXPECT_EQ(
            error.message(), u"Disken är full. Filen sparades inte. Frigör utrymme och försök igen. (/dev/full)"_s);
    }
    // Only what was written is taken back, and a device is no such file.
    EXPECT_EQ(pathType(full), PathType::Other);
}

#ifdef Q_OS_LINUX
// Runs only in the forked child. It leaves through _exit, since returning after a failure would
// carry on without the mapping, and status 77 tells the parent that no disk could be lent.
void writeText(const char* path, const QByteArray& text)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        _exit(77);
}

/// The message of what `work` throws when it writes into a folder on a disk of 64 KiB, which fills as it writes; none
/// where this system lends no such disk. The disk lives in a child process of its own, and dies with it.
std::optional<QString> failureOnASmallDisk(const QString& folder, const std::function<void()>& work)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        // Mounting takes privileges. A mount namespace alone is enough for root; other users need
        // a user namespace along with it, in which they hold the rights to mount.
        if (unshare(CLONE_NEWNS) != 0) {
            // Read before unshare, because in a new user namespace without a mapping both calls
            // return the overflow id instead.
            const QByteArray user = QByteArray::number(getuid()), group = QByteArray::number(getgid());
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                _exit(77);
            // The kernel lets an unprivileged process write gid_map only after setgroups has been
            // denied, so this line comes first.
            writeText("/proc/self/setgroups", "deny");
            // The fields are the id inside, the id outside and the length of the range: user 1000
            // writes "1000 1000 1" and stays 1000.
            writeText("/proc/self/uid_map", user + ' ' + user + " 1");
            writeText("/proc/self/gid_map", group + ' ' + group + " 1");
        }
        // The mounts are made private first, all the way down from the root, so that the small
        // disk does not spread to the parent's view of the file system.
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("dizur-test", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
            _exit(77);
        // Sent when the work throws nothing, so that an unexpected success reads differently from
        // a child that had no disk.
        QByteArray message = "(no failure)";
        try {
            work();
        } catch (const Error& error) {
            message = error.message().toUtf8();
        }
        [[maybe_unused]] const auto written = ::write(pipe[1], message.data(), message.size());
        // Leaves at once, without running exit handlers or flushing buffers that the child
        // inherited from the test process.
        _exit(0);
    }
    ::close(pipe[1]);
    QByteArray message;
    char buffer[512];
    // read returns 0 only when no write end is open any more, which is why the parent has closed
    // its own. The other one closes when the child ends.
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, got);
    ::close(pipe[0]);
    int status = 0;
    // Waits only after the pipe is drained, so a child blocked on a full pipe cannot hold up both
    // processes. It also reaps the child.
    waitpid(child, &status, 0);
    // Status 77 and death by a signal both count as having no small disk.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

TEST(Files, ADiskThatFillsWhileAFileIsWrittenSaysItIsFull)
{
    Sandbox sandbox;
    // The folder must exist to be mounted on. The mount hides it in the child only, and source.bin
    // lies outside it, so the source takes no room on the small disk.
    const QString folder = createFolder(sandbox.path(u"small"_s));
    const QString target = joinPath(folder, u"file.bin"_s);
    // 1 MiB is sixteen times the 64 KiB of the disk, so none of the writes can fit.
    const QByteArray bytes(1024 * 1024, 'x');
    const QString source = sandbox.makeFile(u"source.bin"_s, bytes);
    const std::initializer_list<std::pair<const char*, std::function<void()>>> writes{
        {"written safely", [&] { writeFileSafely(target, bytes); }},
        {"written", [&] { writeFile(target, bytes); }},
        {"copied", [&] { copyFile(source, target); }},
        {"written in small pieces",
            [&] {
                FileWriter writer(target);
                // 1024 pieces of 1024 bytes make the same 1 MiB, but the disk fills somewhere
                // between two calls.
                for (int piece = 0; piece < 1024; ++piece)
                    writer.write(bytes.first(1024));
                writer.finish();
            }},
    };
    for (const auto& [how, write] : writes) {
        SCOPED_TRACE(how);
        const std::optional<QString> message = failureOnASmallDisk(folder, write);
        if (!message)
            GTEST_SKIP() << "this system lends no small disk";
        EXPECT_EQ(*message,
            u"Disken är full. Filen sparades inte. Frigör utrymme och försök igen. ("_s
                + QDir::toNativeSeparators(target) + u')');
    }
}
#endif

TEST(Files, LinksAreNeverFollowedWhenWritingOrRemoving)
{
    const Sandbox sandbox;
    const QString precious = sandbox.makeFile("outside/precious", "keep");
    QString folder;
    {
        const TempFolder temp(sandbox.folders.temporary(), ".work-");
        folder = temp.path();
        // A link to a folder outside. When temp goes out of scope, removing its tree must delete
        // the link and not what lies behind it.
        ASSERT_TRUE(QFile::link(parentPath(precious), temp.file("link")));
        // This link has the name that the safe write of "data" uses for its temporary file.
        // Writing through it would overwrite the precious file.
        ASSERT_TRUE(QFile::link(precious, temp.file("data.tmp")));
        writeFileSafely(temp.file("data"), "new");
        // The two entries are "data", now a file of its own, and "link", which is listed but not
        // entered; otherwise the precious file would be a third. The planted data.tmp is gone.
        EXPECT_EQ(mapped(listFolderTree(folder), &FolderEntry::type), (QList{PathType::File, PathType::Link}));
    }
    EXPECT_FALSE(folderExists(folder));
    EXPECT_EQ(readFile(precious), "keep");
}
#endif

TEST(SafeWrite, AFailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporaryOne)
{
    // Each round fails one step later than the round before, in a fresh sandbox. The loop ends
    // with the first round in which the write gets through before its failing step is reached.
    for (int failing = 1;; ++failing) {
        const Sandbox sandbox;
        const QString path = sandbox.makeFile("store/data", "old");
        int step = 0;
        const DiskObserver disk([&](DiskStep, const QString& where) {
            if (++step == failing)
                throw Error::fileSystem("Fel", where);
        });
        // Only the observer throws this kind here, so another kind means that the write went
        // through.
        if (errorOf([&] { writeFileSafely(path, "new", {.backupSuffix = ".bak"}); }).kind()
            == Error::Kind::FileSystem) {
            EXPECT_EQ(readFile(path), "old");
            EXPECT_EQ(namesIn(parentPath(path)).filter(".tmp"), QStringList());
            continue;
        }
        // Steps one to three must each have failed before a write succeeded. Without this, an
        // observer that is told nothing would let the test pass in its first round.
        EXPECT_GT(failing, 3);
        EXPECT_EQ(readFile(path), "new");
        EXPECT_EQ(readFile(path + ".bak"), "old");
        break;
    }
}

TEST(SafeWrite, AFailureNamesTheFileAskedForAndNotItsTemporarySibling)
{
    const Sandbox sandbox;
    const QString path = sandbox.path("rapport.pdf");
    for (const DiskStep failing : {DiskStep::Write, DiskStep::Sync}) {
        const DiskObserver disk([&](DiskStep step, const QString& where) {
            if (step == failing)
                throw Error::fileSystem("Disken är full", where);
        });
        // The observer throws with the path it was told, yet the message must end with the path
        // the caller asked for.
        EXPECT_EQ(errorOf([&] { writeFileSafely(path, "%PDF-", {.temporarySuffix = ".dizur-part"}); }).message(),
            u"Disken är full ("_s + QDir::toNativeSeparators(path) + u')');
    }
    // Matches the target, which never existed, as well as a sibling with any suffix.
    EXPECT_EQ(namesIn(parentPath(path)).filter("rapport"), QStringList());
}

TEST(SafeWrite, DamagedOrRefusedContentIsNotPutInPlace)
{
    const Sandbox sandbox;
    const QString path = sandbox.makeFile("store/data", "old");
    // Throws the content of the file it is given as the message. Getting "streamed" back, and not
    // "old", proves that the rule sees the new content before it takes the old one's place.
    const ReplaceRule refusing{.verify = [](const QString& file) { throw Error(readFile(file)); }};
    EXPECT_EQ(errorOf([&] { replaceFile(sandbox.makeFile("store/part", "streamed"), path, refusing); }).message(),
        "streamed");

    // Stretches the three bytes of "new" to 100 without reporting any error, so the write has to
    // find the damage by itself.
    const DiskObserver faultyDisk([](DiskStep step, const QString& file) {
        if (step == DiskStep::Sync)
            QFile::resize(file, 100);
    });
    EXPECT_THROW(writeFileSafely(path, "new"), Error);
    EXPECT_EQ(readFile(path), "old");
    // Neither the refused store/part nor a temporary file may remain.
    EXPECT_EQ(namesIn(parentPath(path)), QStringList{"data"});
}

/// What a write of "third" over "second", which keeps the old file as a backup, leaves behind when it fails at each
/// step: the file and its backup.
QStringList statesAfterFailures(CrashTest::Failure failure)
{
    // A lambda, so that the path is worked out at each use: the write handed to CrashTest is set
    // up before any round has its Sandbox.
    const auto path = [] { return applicationSupportPath("data"); };
    CrashTest crash([&] { writeFileSafely(path(), "third", {.backupSuffix = ".bak"}); }, failure);
    QStringList states;
    while (crash.hasStepsLeft()) {
        Sandbox sandbox;
        writeFile(path() + ".bak", "first");
        writeFile(path(), "second");
        crash.run(sandbox);
        // Written as file, then backup. "second first" is the state before the write, and "third
        // second" the state after it.
        states.append(readFile(path()) + ' ' + readFile(path() + ".bak"));
        if (crash.finished())
            EXPECT_EQ(states.last(), "third second") << "a write that has returned outlasts a power cut";

        // Whatever the crash left behind, the next write keeps the version before it and tidies up.
        const QByteArray survivor = readFile(path());
        writeFileSafely(path(), "fourth", {.backupSuffix = ".bak"});
        EXPECT_EQ(readFile(path()), "fourth");
        EXPECT_EQ(readFile(path() + ".bak"), survivor);
        EXPECT_EQ(namesIn(parentPath(path())).filter(".tmp"), QStringList());
    }
    // Keeps the first of each, so the states stay in the order in which they appear as the crash
    // moves on through the steps.
    states.removeDuplicates();
    return states;
}

TEST(SafeWrite, ACrashAtAnyStepLeavesFileAndBackupWhole)
{
    // The backup is replaced before the file, which gives "second second" in between. "third
    // first" would mean that the new file came first and that "second" was lost.
    EXPECT_EQ(
        statesAfterFailures(CrashTest::Failure::Kill), (QStringList{"second first", "second second", "third second"}));
}

TEST(SafeWrite, APowerCutAtAnyStepKeepsTheOldOrTheNewFileAndAFinishedWrite)
{
    if (!PowerCutDisk::isAvailable())
        GTEST_SKIP() << "The disk cannot tell files apart here.";
    // The same order must hold for what has reached the disk, and not only for what the running
    // system shows.
    EXPECT_EQ(statesAfterFailures(CrashTest::Failure::PowerCut),
        (QStringList{"second first", "second second", "third second"}));
}

TEST(SafeWrite, TheBackupIsCopiedWhereItCannotBeLinked)
{
    const Sandbox sandbox;
    const QString path = sandbox.makeFile("store/data", "old");
    // Opening for append creates the file, so the name is taken when the backup is to be linked
    // there. A hard link cannot replace an existing name, which leaves copying.
    const DiskObserver takeTheLinksName([](DiskStep step, const QString& file) {
        if (step == DiskStep::Write && file.endsWith(".bak.tmp"))
            QFile(file).open(QIODevice::Append);
    });
    writeFileSafely(path, "new", {.backupSuffix = ".bak"});
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(readFile(path + ".bak"), "old");
}

TEST(Sha256, MatchesThePublishedVectors)
{
    const Sandbox sandbox;
    EXPECT_EQ(sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A file without bytes has a digest like any other and is no error.
    EXPECT_EQ(sha256OfFile(sandbox.makeFile("empty", "")),
        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256OfFile(sandbox.makeFile("million", QByteArray(1'000'000, 'a'))),
        "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

} // namespace
} // namespace dizur
