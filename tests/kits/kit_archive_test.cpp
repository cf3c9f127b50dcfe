/*
 * Builds sample kit archives in memory, spoils chosen bytes or manifest keys, and compares the
 * resulting error text with the exact Swedish message a user would read. Archives go either
 * straight to verifyKitArchive or through a BuildingProjectsStore whose files live in a sandbox,
 * so the tests can also check what reached the disk. Tests on the KitStore fixture get a fresh
 * sandbox, settings, store and sample archive. Because messages are compared in full, rewording a
 * refusal or changing the order of the checks can fail a test.
 */
#include "core/sha256.h"
#include "models/kits/kit_archive.h"
#include "sample/sample_kits.h"
#include "services/kits/building_projects_store.h"
#include "support/sandbox.h"

#include <QtEndian>

namespace dizur {
namespace {

// The text errorOf gives when nothing was thrown, which lets accepted and refused cases share one
// table.
const QString accepted = "(no error)";
const QString forbiddenEntry = "Arkivet innehåller otillåten filtyp eller filstorlek.";
const QString unsafeEntries = "Arkivet har osäkra filnamn, dubbletter eller för stor totalstorlek.";
const QString badManifest = "manifest.json saknas eller är för stor.";
// Ends in a colon and a space because the cases append the path of the attachment concerned.
const QString badAttachment = "Bilaga saknas eller har fel kontrollsumma: ";

/// Offsets within a header of the central directory.
enum Field { Flags = 8, Size = 24, Attributes = 38, Name = 46 };

// Overwrites one field of an entry's central directory header. The archive is taken by value, so
// the caller's copy stays intact. The entry must exist, since a failed search would give a wrong
// offset.
QByteArray forged(QByteArray zip, const QByteArray& entry, Field field, quint32 value)
{
    // The central directory follows the file data, so the last occurrence of the name is the one
    // in its header, even though local headers and the manifest may hold the same text. Stepping
    // back 46 bytes reaches the start of the header. Four bytes are always written: with Flags,
    // which is two bytes wide, the compression method after it is overwritten too, and a small
    // value sets it to 0, stored.
    qToLittleEndian(value, zip.data() + zip.lastIndexOf(entry) - Name + field);
    return zip;
}

// Adds files to the archive but not to its manifest, so an archive that passes the earlier checks
// is refused for holding unlisted files.
QByteArray withUnlisted(const QStringList& names, const QByteArray& content = "x")
{
    sample::Kit kit;
    for (const QString& name : names)
        kit.files.append({name, content});
    return kit.archive();
}

QStringList numberedFiles(int count)
{
    QStringList names;
    for (int number = 0; number < count; ++number)
        names.append("assets/" + intText(number) + ".txt");
    return names;
}

// Members are built in the order declared: the sandbox comes first and goes last, and settings
// must precede the store that is constructed from it.
class KitStore : public testing::Test {
protected:
    QList<FolderEntry> storedFiles() const
    {
        // Folders are dropped from the listing, so a test for "nothing written" still passes if an
        // empty folder was created.
        auto entries = listFolderTree(sandbox.folders.applicationSupport());
        entries.removeIf([](const FolderEntry& entry) { return entry.type == PathType::Folder; });
        return entries;
    }

    Sandbox sandbox;
    AppSettings settings{.mode = StorageMode::Server, .serverUrl = "http://verkstad", .userId = 7};
    BuildingProjectsStore store{settings};
    QByteArray archive = sample::Kit().archive();
};

TEST(KitArchive, SafeAssetPaths)
{
    // The last path has five segments, the deepest accepted here; assets/a/b/c/d/e.png below has
    // six and is refused. The extension may be in upper case.
    for (const char* path : {"assets/a.png", "assets/Schema.SVG", "assets/a/b/c/d.kicad_pcb"})
        EXPECT_TRUE(isSafeAssetPath(path)) << path;
    for (const char* path : {"assets/a.svg/", "assets/./a.png", "assets/../a.png", "assets//a.png", "assets/a:b.png",
             "assets/a\\b.png", "assets/.png", "assets/a.exe", "assets/a/b/c/d/e.png", "readme.txt", "/assets/a.png"})
        EXPECT_FALSE(isSafeAssetPath(path)) << path;
    // The limit is on the whole path: 7 + 169 + 4 = 180 characters pass, and 181 do not.
    EXPECT_TRUE(isSafeAssetPath("assets/" + QString(169, 'a') + ".png"));
    EXPECT_FALSE(isSafeAssetPath("assets/" + QString(170, 'a') + ".png"));
}

TEST_F(KitStore, AHostileArchiveIsRefusedAndNothingIsWritten)
{
    // Each of the five entries declares exactly the largest size allowed for one entry, so only
    // their sum can be refused. The real content is one byte each, which shows that the declared
    // sizes are what counts.
    QByteArray tooLargeInAll = withUnlisted(numberedFiles(5));
    for (const QString& name : numberedFiles(5))
        tooLargeInAll = forged(tooLargeInAll, name.toUtf8(), Size, maxKitEntrySize);
    // Removes the file but leaves its manifest row, so the manifest lists an attachment that the
    // archive lacks.
    sample::Kit lacking;
    lacking.files.removeFirst();

    // The order of the checks shows in the pairs: 76 extra files are refused for their number,
    // while 75 get past that check and are refused as unlisted. The value 0120777 is the Unix mode
    // of a symbolic link, held in the upper half of the attributes. Renaming schemb to schema in
    // the finished bytes gives a duplicate name, and the equal length keeps the offsets valid. A
    // declared size of 10 is within the limits but disagrees with the real content.
    const std::pair<QByteArray, QString> cases[] = {
        {{}, "Byggprojektarkivet är tomt eller över 22 MB."},
        {QByteArray(maxKitArchiveSize + 1, 'x'), "Byggprojektarkivet är tomt eller över 22 MB."},
        {withUnlisted(numberedFiles(76)), "Arkivet innehåller för många filer."},
        {withUnlisted(numberedFiles(75)), "Arkivet innehåller filer som inte finns i manifestet."},
        {withUnlisted({"assets/"}, {}), forbiddenEntry},
        {forged(archive, "assets/schema.svg", Attributes, 0120777U << 16), forbiddenEntry},
        {forged(archive, "assets/schema.svg", Size, maxKitEntrySize + 1), forbiddenEntry},
        {withUnlisted({"assets/../../x.txt"}), unsafeEntries},
        {withUnlisted({"assets/schemb.svg"}).replace("schemb", "schema"), unsafeEntries},
        {tooLargeInAll, unsafeEntries},
        {forged(archive, "manifest.json", Size, 10), badManifest},
        {forged(archive, "manifest.json", Size, 250'001), badManifest},
        {forged(archive, "assets/schema.png", Size, 10), badAttachment + "assets/schema.png"},
        {lacking.archive(), badAttachment + "assets/schema.svg"},
    };
    for (const auto& [bytes, refusal] : cases)
        EXPECT_EQ(errorOf(store.importBytes(bytes)).message(), refusal);
    // Checked once after the loop, so a file left behind by any of the refused imports fails the
    // test.
    EXPECT_TRUE(storedFiles().isEmpty());
}

TEST_F(KitStore, AnEntryNameThatWindowsCannotHoldIsRefusedByName)
{
    const QString device = " är ett enhetsnamn.";
    // Device names are matched without regard to case, up to the first dot, and in folder names as
    // well: con.tar.png counts as con. With two reserved characters, as in a?*.png, the first is
    // reported.
    const std::pair<QString, QString> refused[] = {
        {"assets/CON.png", "CON" + device},
        {"assets/aux.png", "aux" + device},
        {"assets/nul.txt", "nul" + device},
        {"assets/COM1.txt", "COM1" + device},
        {"assets/lpt1.png", "lpt1" + device},
        {"assets/con.tar.png", "con" + device},
        {"assets/COM¹.png", "COM¹" + device},
        {"assets/prn/a.png", "prn" + device},
        {"assets/a<b.png", "tecknet < är reserverat."},
        {"assets/a|b.png", "tecknet | är reserverat."},
        {"assets/a\"b.png", "tecknet \" är reserverat."},
        {"assets/a?*.png", "tecknet ? är reserverat."},
        {"assets/a\tb.png", "det har ett styrtecken."},
        {"assets/mapp./a.png", "ett namn slutar med punkt eller blanksteg."},
        {"assets/mapp /a.png", "ett namn slutar med punkt eller blanksteg."},
    };
    for (const auto& [path, cause] : refused) {
        sample::Kit kit;
        kit.attach(path, "x");
        // A tab in the name is shown as the visible text \x09 in the message.
        EXPECT_EQ(errorOf(store.importBytes(kit.archive())).message(),
            "Filnamnet " + QString(path).replace('\t', "\\x09") + " kan inte sparas i Windows: " + cause);
    }
    // Names that only begin like a device name, or hold a space inside, must still be accepted.
    for (const QString path : {"assets/COM10.png", "assets/console.png", "assets/con-1.png", "assets/a b.png"}) {
        sample::Kit kit;
        kit.attach(path, "x");
        EXPECT_EQ(errorOf(store.importBytes(kit.archive())).message(), accepted) << path;
    }
    EXPECT_FALSE(isSafeAssetPath("assets/Nul.svg"));
    // Four accepted archives with different bytes leave four files, and the refused ones above
    // leave none.
    EXPECT_TRUE(storedFiles().size() == 4);
}

TEST_F(KitStore, AnEncryptedOrNulNamedEntryIsRefusedAsSuch)
{
    // Bit 0 of the flags marks an entry as encrypted; the content itself is unchanged.
    const QByteArray encrypted = forged(archive, "assets/schema.png", Flags, 1);
    EXPECT_EQ(errorOf(store.importBytes(encrypted)).message(),
        "Filen assets/schema.png i ZIP-filen är krypterad. Packa filerna utan lösenord och försök igen.");

    sample::Kit kit;
    kit.attach("assets/con@.png", "x");
    QByteArray nul = kit.archive();
    // The @ is a placeholder of one byte, three bytes into con@.png, so the swap moves no offsets.
    // Only the name in the central directory changes. Cut at the NUL, the name would end in the
    // device name con, yet the NUL is what must be reported.
    nul[nul.lastIndexOf("con@.png") + 3] = '\0';
    EXPECT_EQ(errorOf(store.importBytes(nul)).message(),
        "Namnet på filen assets/con\\x00.png i ZIP-filen har ett NUL-tecken. Ett sådant arkiv kan inte användas.");
    EXPECT_TRUE(storedFiles().isEmpty());
}

TEST_F(KitStore, AttachmentsThatWouldShareOneFileAreViewedApart)
{
    // The names collide in three ways: by letter case, by composed and decomposed é, and by a
    // right-to-left override that is dropped from the copy's name. The content of each attachment
    // is its own path, so a mix-up can be seen.
    const QStringList paths = {"assets/docs/manual.pdf", "assets/extra/manual.pdf", "assets/Manual.PDF",
        u"assets/\u00e9.txt"_s, u"assets/e\u0301.txt"_s, u"assets/\u202Egnp.txt"_s, "assets/gnp.txt"};
    sample::Kit kit;
    for (const QString& path : paths)
        kit.attach(path, path.toUtf8());
    const BuildingKit stored = await(store.importBytes(kit.archive()));

    QStringList copies;
    // All copies are made before any is read, so a later extraction that overwrote an earlier copy
    // would be caught.
    for (const QString& path : paths)
        copies.append(await(store.extractForViewer(stored, path)));
    EXPECT_EQ(copies[0], joinPath(parentPath(stored.file), "visning", stored.id, "manual.pdf"));
    EXPECT_EQ(copies[3], joinPath(parentPath(stored.file), "visning", stored.id, u"\u00e9.txt"_s));
    // Shown, "\u202Egnp.txt" would read "txt.png".
    EXPECT_EQ(copies[5], joinPath(parentPath(stored.file), "visning", stored.id, "gnp.txt"));
    QSet<QString> keys;
    for (qsizetype index = 0; index < paths.size(); ++index) {
        EXPECT_EQ(readFile(copies[index]), paths[index].toUtf8()) << paths[index];
        // Folds names as a file system that ignores case and normalization would, so seven
        // distinct keys mean seven separate files there too.
        keys.insert(copies[index].normalized(QString::NormalizationForm_C).toLower());
    }
    EXPECT_EQ(keys.size(), paths.size());
}

TEST(KitArchive, TheManifestIsCheckedKeyByKey)
{
    const sample::Kit valid;
    const Json step = valid.manifest["build_steps"].at(0);
    const Json file = valid.manifest["attachments"].at(0);
    const auto parts = [](const Json& quantity) {
        return Json::array({Json::object({{"name", "R"}, {"qty", quantity}})});
    };
    // Copies the valid step with one key changed and wraps it as the whole step list.
    const auto steps = [&](const char* key, const Json& value) { return Json::array({step.with(key, value)}); };
    JsonList withoutAssembly = valid.manifest["attachments"].items();
    // Takes the role from the third attachment while the rest of the manifest stays as it was, so
    // its claim to be complete no longer holds.
    withoutAssembly[2].set("role", "photo");

    const QString badPart = "Ogiltig komponentrad i BOM.";
    const QString badStep = "Byggsteg saknar giltiga fält eller har dubblerat ID.";
    // A number written as 1.0 is accepted as the schema version, but 2.0 is refused as a quantity.
    // Quantities run from 1 to 100,000. Checksums must be in lower case. A step's diagram may not
    // be assets/schema.svg, although the manifest lists that file.
    const std::tuple<const char*, Json, QString> cases[] = {
        {"schema_version", 1.0, accepted},
        {"schema_version", "1", "Okänt byggprojektformat eller schemaversion."},
        {"title", " ", "Byggprojektet saknar giltigt ID eller namn."},
        {"id", QString(121, 'a'), "Byggprojektet saknar giltigt ID eller namn."},
        {"nets", Json::object(), "Byggprojektet saknar schema, BOM eller källmetadata."},
        {"bom", Json::array(), "Ogiltigt antal komponentrader."},
        {"bom", JsonList(501, parts(1).at(0)), "Ogiltigt antal komponentrader."},
        {"bom", parts(100'000), accepted},
        {"bom", parts(100'001), badPart},
        {"bom", parts(0), badPart},
        {"bom", parts(2.0), badPart},
        {"attachments", Json::array({5}), "Ogiltiga bilagemetadata."},
        {"attachments", Json::array({file, file}), "Ogiltig eller upprepad bilagesökväg."},
        {"attachments", Json::array({file.with("sha256", file["sha256"].text().toUpper())}),
            badAttachment + "assets/schema.svg"},
        {"attachments", withoutAssembly, "Ofullständigt offlineunderlag felaktigt märkt komplett."},
        {"build_steps", nullptr, accepted},
        {"build_steps", Json::object(), "Ogiltig byggguide."},
        {"build_steps", JsonList(101, step), "Ogiltig byggguide."},
        {"build_steps", Json::array({step, step}), badStep},
        {"build_steps", steps("id", "Steg-1"), badStep},
        {"build_steps", steps("id", "steg\n"), badStep},
        {"build_steps", steps("check", QString(2501, 'a')), "Byggsteg innehåller ogiltig text."},
        {"build_steps", steps("diagram", "assets/schema.svg"), "Byggsteg hänvisar till en saknad ritning."},
    };
    for (const auto& [key, value, refusal] : cases) {
        sample::Kit kit = valid;
        kit.manifest.set(key, value);
        // The value is cut to 80 characters so that a failure in the long lists stays readable.
        EXPECT_EQ(errorOf([&] { verifyKitArchive(kit.archive()); }).message(), refusal) << value.encode().left(80);
    }
}

TEST_F(KitStore, EachAccountHasItsOwnKits)
{
    EXPECT_EQ(errorOf(store.importFile(sandbox.makeFile("kit.zip", archive))).message(), "Välj ett .tryvobygg-arkiv.");
    const BuildingKit kit = await(store.importFile(sandbox.makeFile("kit.TRYVOBYGG", archive)));
    // The folder name is a hash of the storage mode, server address and user, and the file name is
    // a hash of the archive bytes. Equal bytes in one account therefore share one file.
    EXPECT_EQ(kit.file,
        joinPath(applicationSupportPath("dizur_byggprojekt_v1"), sha256(QByteArray("server|http://verkstad|7|")),
            sha256(archive) + ".tryvobygg"));

    // Changes the fixture's settings and opens a new store on them, so the listing is for the
    // account at that address.
    const auto kitsAt = [&](const QString& address) {
        settings.serverUrl = address;
        return await(BuildingProjectsStore(settings).list()).size();
    };
    // Outer spaces and letter case do not change the account, but a trailing slash does.
    EXPECT_EQ(kitsAt(" HTTP://Verkstad "), 1);
    EXPECT_EQ(kitsAt("http://verkstad/"), 0);
}

TEST_F(KitStore, ADamagedKitIsLeftOutUntilItIsImportedAgain)
{
    const BuildingKit kit = await(store.importBytes(archive));
    {
        // Importing bytes that are already stored intact must succeed without writing.
        const FullDisk nothingIsWritten;
        EXPECT_EQ(await(store.importBytes(archive)).id, kit.id);
    }
    // Replaces the stored file behind the store's back, so its content no longer matches the hash
    // in its name.
    writeFile(kit.file, forged(archive, "assets/schema.png", Size, 10));
    EXPECT_TRUE(await(store.list()).isEmpty());
    EXPECT_EQ(errorOf(store.extractForViewer(kit, "assets/schema.png")).message(), "Ritningen saknas.");
    EXPECT_EQ(errorOf(store.extractForViewer(kit, "manifest.json")).message(),
        "Bilagan finns inte i det kontrollerade arkivet.");

    // The damaged file still has the right name, so importing must look at its content, not just
    // its existence, to restore it.
    await(store.importBytes(archive));
    EXPECT_EQ(await(store.list()).size(), 1);
}

TEST_F(KitStore, ProgressSurvivesAFailureAtEveryStepOfItsWrite)
{
    const BuildingKit kit = await(store.importBytes(archive));
    // Here done is an array, which withStep replaces with an object, while the unknown key other
    // is carried over.
    const KitProgress before(R"({"done": [], "other": 1})"_json);
    const KitProgress after = before.withStep("a", true, "klart", Timestamp::fromMicroseconds(1000));
    EXPECT_EQ(after.json().encode(),
        R"({"done":{"a":true},"other":1,"notes":{"a":"klart"},"saved_at":"1970-01-01T00:00:00.001Z"})");
    store.writeProgress(kit, before);

    // Each pass lets one more disk step succeed: with failing at 2, steps 0 and 1 run and step 2
    // throws. The loop ends when failing exceeds the number of steps and the write completes.
    for (int failing = 0;; ++failing) {
        int reached = 0;
        const DiskObserver disk([&](DiskStep, const QString& path) {
            // The counter passes the chosen number once, so later steps, including those of the
            // read below, are not disturbed.
            if (reached++ == failing)
                throw Error::fileSystem("Skivfel", path);
        });
        if (errorOf([&] { store.writeProgress(kit, after); }).message() == accepted)
            break;
        EXPECT_EQ(store.readProgress(kit).json(), before.json()) << "step " << failing;
    }
    EXPECT_EQ(store.readProgress(kit).json(), after.json());
    // The backup holds the state from before the successful write, not a remnant of a failed
    // attempt.
    EXPECT_EQ(Json::parse(readFile(joinPath(parentPath(kit.file), kit.id + ".progress.json.bak"))), before.json());
}

} // namespace
} // namespace dizur
