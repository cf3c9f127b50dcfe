#include "platform/images.h"
#include "platform/network.h"
#include "platform/video.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QFileDialog>
#include <QtEndian>

namespace dizur {
namespace {

/// About 50 megapixels, as the largest photos that most cameras take.
constexpr QSize fiftyMegapixels(8660, 5774);

QByteArray cut(const QByteArray& bytes, int percent)
{
    return bytes.first(bytes.size() * percent / 100);
}

TEST(Preferences, KeepTheirTypes)
{
    const Sandbox sandbox;
    Preferences& preferences = sandbox.preferences;
    preferences.setAll(R"({"text": "12", "number": 12, "flag": false, "list": ["a"], "gone": 1})"_json);
    preferences.remove("gone");
    EXPECT_EQ(preferences.getString("text"), "12");
    EXPECT_EQ(preferences.getInt("text"), std::nullopt);
    EXPECT_EQ(preferences.getInt("number"), 12);
    EXPECT_EQ(preferences.getBool("flag"), false);
    EXPECT_EQ(preferences.getStringList("list"), QStringList{"a"});
    EXPECT_FALSE(preferences.contains("gone"));
}

TEST(Preferences, FailuresAreReportedAndLoseNothing)
{
    const Sandbox sandbox;
    sandbox.preferences.set("key", 1);
    {
        const FullDisk full;
        EXPECT_THROW(sandbox.preferences.set("key", 2), Error);
    }
    EXPECT_EQ(sandbox.preferences.getInt("key"), 1);

    writeFile(sandbox.preferences.path(), "{\"key\": ");
    EXPECT_THROW(sandbox.preferences.getInt("key"), Error);
    EXPECT_THROW(sandbox.preferences.set("key", 3), Error);
    EXPECT_EQ(readFile(sandbox.preferences.path()), "{\"key\": ");
}

TEST(Opener, OpensOnlyWebLinksAndFilesThatExist)
{
    Sandbox sandbox;
    for (const char* link : {"file:///etc/passwd", "ms-msdt:/id", "javascript:x", "example.org", "https://", ""})
        EXPECT_THROW(sandbox.opener.openLink(link), Error) << link;
    EXPECT_THROW(sandbox.opener.openFile(sandbox.path("missing.pdf")), Error);

    sandbox.opener.openLink(" HTTPS://example.org/a?b=1 ");
    sandbox.opener.openFile(sandbox.makeFile("a #1.pdf", "%PDF-"));
    EXPECT_EQ(sandbox.opener.links, QStringList{"https://example.org/a?b=1"});
    EXPECT_EQ(sandbox.opener.files, QStringList{sandbox.path("a #1.pdf")});

    sandbox.opener.succeeds = false;
    EXPECT_THROW(sandbox.opener.openFile(sandbox.path("a #1.pdf")), Error);
}

TEST(Pickers, TheDialogIsAwaitedAndSavesOnlyWhenAccepted)
{
    const Sandbox sandbox;
    const auto shownDialog = [] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); };
    for (const bool accept : {false, true}) {
        auto saving = Pickers::system().saveFile("Spara", "lista.txt", "innehåll");
        waitUntil(shownDialog);
        accept ? shownDialog()->accept() : shownDialog()->reject();
        EXPECT_EQ(await(std::move(saving)).has_value(), accept);
        EXPECT_EQ(fileExists(joinPath(sandbox.folders.documents(), "lista.txt")), accept);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Pickers, AFileThatCannotBeUsedIsRefusedByNameWhereItIsChosen)
{
    Sandbox sandbox;
    const QStringList any, zip{u"zip"_s}, pdf{u"pdf"_s}, lists{u"txt"_s, u"csv"_s};
    const struct {
        const char* name;
        std::optional<QByteArray> content;
        QStringList extensions;
        QString refusal;
    } cases[] = {
        {"krok.stl", QByteArray(), any, u"Filen krok.stl är tom och användes inte."_s},
        {"borta.stl", std::nullopt, any, u"Filen borta.stl kan inte öppnas och användes inte."_s},
        {"lista.csv", QByteArray(), lists, u"Filen lista.csv är tom och användes inte."_s},
        {"paket.zip", QByteArray("%PDF-1.7"), zip, u"Filen paket.zip är ingen ZIP-fil och användes inte."_s},
        {"blad.pdf", QByteArray("PK\x03\x04"), pdf, u"Filen blad.pdf är ingen PDF-fil och användes inte."_s},
        {"paket.zip", QByteArray("PK\x05\x06"), zip, {}},
        {"blad.pdf", QByteArray("%PDF-1.4\n"), pdf, {}},
        {"krok.stl", QByteArray("solid krok"), any, {}},
        {"lista.csv", QByteArray("1,NE555"), lists, {}},
    };
    for (const auto& test : cases) {
        const QString path = test.content ? sandbox.makeFile(test.name, *test.content) : sandbox.path(test.name);
        sandbox.pickers.willPick(path);
        if (test.refusal.isEmpty())
            EXPECT_EQ(await(Pickers::get().pickFile({}, test.extensions)), path);
        else
            EXPECT_EQ(errorOf(Pickers::get().pickFile({}, test.extensions)).text(), test.refusal);
        tryRemove(path);
    }
}

TEST(Pickers, APictureThatIsCutOrLargerThanACamerasIsRefusedByNameWhereItIsChosen)
{
    Sandbox sandbox;
    const QByteArray photo = sampleJpeg({1600, 1200});
    const QByteArray large = sampleJpeg(fiftyMegapixels);
    const QString unreadable = u"Filen foto.jpg kan inte läsas som bild och lades inte till."_s;
    const struct {
        QByteArray content;
        QString refusal;
    } cases[] = {
        {photo, {}},
        {photo + QByteArray(64, 'x'), {}},
        {large, {}},
        {cut(photo, 10), unreadable},
        {cut(photo, 50), unreadable},
        {cut(photo, 90), unreadable},
        {cut(photo, 99), unreadable},
        {cut(large, 50), unreadable},
        {blankPng({22000, 22000}),
            u"Filen foto.jpg är 22000 × 22000 bildpunkter, större än ett foto från en kamera, och lades inte till."_s},
    };
    for (const auto& test : cases) {
        const QString path = sandbox.makeFile("foto.jpg", test.content);
        sandbox.pickers.willPick(path);
        if (test.refusal.isEmpty())
            EXPECT_EQ(await(Pickers::get().pickImage()), path);
        else
            EXPECT_EQ(errorOf(Pickers::get().pickImage()).message(), test.refusal);
    }

    const QByteArray huge = blankPng({22000, 22000});
    const QStringList four{sandbox.makeFile("a.png", huge), sandbox.makeFile("b.jpg", cut(photo, 50)),
        sandbox.makeFile("c.jpg", photo), sandbox.makeFile("d.png", huge)};
    sandbox.pickers.willPickAll(four);
    // Those picked together that can be used are kept in their places.
    PickedPictures picked = await(Pickers::get().pickImages());
    EXPECT_EQ(picked.paths, (QList<std::optional<QString>>{std::nullopt, std::nullopt, four[2], std::nullopt}));
    EXPECT_EQ(picked.refusal.value_or(Error({})).message(),
        u"Filen b.jpg kan inte läsas som bild och lades inte till. Filerna a.png, d.png är större än foton från en kamera och lades inte till."_s);

    sandbox.pickers.willPickAll(four.mid(1));
    picked = await(Pickers::get().pickImages(2));
    EXPECT_EQ(picked.paths, (QList<std::optional<QString>>{std::nullopt, four[2]}));
    EXPECT_EQ(
        picked.refusal.value_or(Error({})).message(), u"Filen b.jpg kan inte läsas som bild och lades inte till."_s);
}

TEST(DiskSpace, AMissingFolderIsMeasuredAtItsNearestParent)
{
    const Sandbox sandbox;
    EXPECT_GT(DiskSpace::system().freeBytes(sandbox.path("not/yet/made")), 0);
}

TEST(Images, APhotoIsTurnedUprightAndOnlyScaledDown)
{
    const QByteArray turnRight =
        QByteArray::fromHex("ffe1 0022 457869660000 4d4d002a00000008 0001 011200030000000100060000 00000000");
    const QByteArray photo = sampleJpeg({400, 200}).insert(2, turnRight);
    EXPECT_EQ(imageSize(photo), QSize(200, 400));
    EXPECT_EQ(decodeImage(photo).size(), QSize(200, 400));
    EXPECT_EQ(decodeImage(photo, {100, 100}).size(), QSize(50, 100));
    EXPECT_EQ(decodeImage(photo, {100, 0}).size(), QSize(100, 200));
    EXPECT_EQ(decodeImage(photo, {900, 900}).size(), QSize(200, 400));
    EXPECT_EQ(decodeImage(samplePng({400, 1}), {40, 40}).size(), QSize(40, 1));
    EXPECT_EQ(errorOf([] { decodeImage("no picture"); }).kind(), Error::Kind::Format);
    EXPECT_THROW(imageSize({}), Error);
}

TEST(Images, APictureLargerThanACamerasIsRefusedBeforeItIsDecoded)
{
    EXPECT_EQ(decodeImage(blankPng({300, 200})).pixel(150, 100), qRgba(0, 0, 0, 0));
    const QByteArray huge = blankPng({22000, 22000});
    EXPECT_LT(huge.size(), 2'000'000);
    const QString refusal = u"Bilden är 22000 × 22000 bildpunkter, större än ett foto från en kamera."_s;
    EXPECT_EQ(errorOf([&] { imageSize(huge); }).message(), refusal);
    EXPECT_EQ(errorOf([&] { decodeImage(huge, {64, 64}); }).message(), refusal);
    EXPECT_EQ(errorOf([&] { decodeImage(huge); }).kind(), Error::Kind::Format);

    // A JPEG whose frame header claims the size, as the largest sensor sold, in a phone, takes it, and more.
    const auto claiming = [](QSize size) {
        QByteArray photo = sampleJpeg();
        const qsizetype frame = photo.indexOf("\xFF\xC0");
        qToBigEndian<quint16>(size.height(), photo.data() + frame + 5);
        qToBigEndian<quint16>(size.width(), photo.data() + frame + 7);
        return photo;
    };
    EXPECT_EQ(imageSize(claiming({16320, 12240})), QSize(16320, 12240));
    EXPECT_EQ(errorOf([&] { imageSize(claiming({22000, 22000})); }).message(), refusal);
}

TEST(Images, ATwoColourPictureKeepsItsColoursWhenScaled)
{
    QImage drawing(300, 200, QImage::Format_Mono);
    drawing.setColorTable({qRgb(255, 0, 0), qRgb(255, 255, 255)});
    drawing.fill(0);
    EXPECT_EQ(decodeImage(encodePng(drawing), {90, 90}).pixel(10, 10), qRgb(255, 0, 0));
}

#ifndef Q_OS_WIN
TEST(Processes, ReportTheirOutputTheirFailureToStartAndTheirTimeOut)
{
    FakeClock clock;
    Processes& processes = Processes::system();
    const ProcessResult result =
        await(processes.run({"sh", {"-c", "printf %s \"$0\"; pwd >&2; exit 3", "å; b"}, "/"}, 9s));
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output, "å; b");
    EXPECT_EQ(result.errors, "/\n");

    EXPECT_EQ(errorOf(processes.run({"/no/program"}, 9s)).message(),
        "/no/program kunde inte startas: filen eller mappen finns inte.");
    EXPECT_THROW(processes.startDetached({"/no/program"}), Error);

    auto endless = processes.run({"sleep", {"600"}}, 9s);
    clock.advance(9s);
    EXPECT_EQ(errorOf(std::move(endless)).kind(), Error::Kind::Timeout);
}

TEST(Network, ANameThatCannotBeLookedUpIsNamedInSwedish)
{
    // The reserved top-level domain is never resolved, with or without a network.
    const Error failure = errorOf(Network::system().lookUp("dizur-prov.invalid"));
    EXPECT_EQ(failure.kind(), Error::Kind::Transport);
    EXPECT_TRUE(failure.message().startsWith("Namnet dizur-prov.invalid ")) << failure.message();
    EXPECT_TRUE(failure.message().endsWith(".")) << failure.message();
}

TEST(VideoPlayback, AFileThatCannotBePlayedSaysWhyInSwedish)
{
    const Sandbox sandbox;
    const QString damaged = sandbox.makeFile("film.mp4", QByteArray(4096, '\x17'));
    const std::unique_ptr<VideoPlayer> player =
        VideoPlayback::system().open(damaged, {.onFrame = [] {}, .onStatus = [] {}});
    waitUntil([&] { return !player->status().failure.isEmpty(); });
    EXPECT_EQ(player->status().failure,
        "Videon kunde inte spelas: filen är skadad eller har ett format som spelaren inte "
        "känner igen. Öppna råvideon i en extern spelare.");
}

TEST(SecureStore, WithoutAKeyringNothingIsStoredAndTheErrorSaysWhy)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/no/bus"); // the developer's own keyring is left alone
    SecureStore& store = SecureStore::system();
    EXPECT_TRUE(errorOf(store.write("test", "secret")).message().contains("saknar nyckelring"));
    EXPECT_EQ(await(store.read("test")), std::nullopt);
    await(store.remove("test"));
}
#endif

} // namespace
} // namespace dizur
