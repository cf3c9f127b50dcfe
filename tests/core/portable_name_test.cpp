/*
 * Checks the rules that decide whether a name can be stored in Windows, and the functions that
 * turn any proposed name into one that can. nameFault judges a name and returns an empty text when
 * it finds nothing wrong; portableFileName repairs a name, and its results are passed back to
 * nameFault. fileNameKey tells which names count as the same, and the last test ties it to the
 * disk by writing files under the repaired names.
 */
#include "core/files.h"
#include "core/portable_name.h"
#include "support/sandbox.h"
#include "support/testing.h"

// Windows itself is not asked: these are its rules for names, written down.
namespace dizur {

TEST(PortableName, WindowsDevicesCharactersAndEndingsAreFaults)
{
    // Each name stands with its fault. A device is recognised by what comes before the first dot,
    // in any case and without blanks at its end, so "con.tar.png" and "Nul .txt" are caught while
    // "COM10" and ".con" are not. "prn." shows that a bad ending is told before a device name.
    const std::pair<QString, QString> names[] = {
        {"CON", "CON är ett enhetsnamn"},
        {"con.tar.png", "con är ett enhetsnamn"},
        {"Nul .txt", "Nul är ett enhetsnamn"},
        {"com9.log", "com9 är ett enhetsnamn"},
        {"LPT0", "LPT0 är ett enhetsnamn"},
        {u"lpt\u00B3.md"_s, u"lpt\u00B3 är ett enhetsnamn"_s},
        {"prn.", "ett namn slutar med punkt eller blanksteg"},
        {"a ", "ett namn slutar med punkt eller blanksteg"},
        {"..", "ett namn slutar med punkt eller blanksteg"},
        {"a*b", "tecknet * är reserverat"},
        {"a\\b", "tecknet \\ är reserverat"},
        {u"a\u0000b"_s, "det har ett styrtecken"},
        {"a\x1F", "det har ett styrtecken"},
        {"", "ett namn är tomt"},
        {"COM10", ""},
        {"COM", ""},
        {"CONSOLE.txt", ""},
        {".con", ""},
        {"aux_1.png", ""},
        {u"l\u00e5da \u00e4.pdf"_s, ""},
    };
    for (const auto& [name, fault] : names)
        EXPECT_EQ(nameFault(name), fault) << name;

    EXPECT_TRUE(isPortablePath("assets/docs/manual.pdf"));
    // Each part of a path is judged as a name of its own, folders included, and an empty part
    // between two slashes is a fault too.
    EXPECT_FALSE(isPortablePath("assets/Aux/manual.pdf"));
    EXPECT_FALSE(isPortablePath("assets//manual.pdf"));
    // The part "b\n." has a control character and also ends with a dot; the character is what gets
    // told. It is shown as \x0A, which keeps the message on one line.
    EXPECT_EQ(errorOf([] { requirePortablePath("a/b\n./c.png"); }).message(),
        "Filnamnet a/b\\x0A./c.png kan inte sparas i Windows: det har ett styrtecken.");
}

TEST(PortableName, AProposedNameIsMadeOneThatWindowsCanHold)
{
    // Reserved and control characters become an underscore, endings of dots and blanks are cut,
    // and a device name gets an underscore in front. The cut comes before the device check: "nul
    // ." becomes "nul" and then "_nul". Where nothing is left, the name is "_".
    const std::pair<QString, QString> names[] = {
        {"C:a.stl", "C_a.stl"},
        {"Motor: A/B?", "Motor_ A_B_"},
        {"con.tar.png", "_con.tar.png"},
        {"AUX", "_AUX"},
        {"rapport. . ", "rapport"},
        {"nul .", "_nul"},
        {"...", "_"},
        {"", "_"},
        {"COM10.stl", "COM10.stl"},
        // Shown, these would read "exe.png" and "ab.png": nothing of a name may turn around what follows it.
        {u"\u202Egnp.exe"_s, "gnp.exe"},
        {u"a\u2066b\u2069\u202A\u202B\u202C\u202D\u2067\u2068.png"_s, "ab.png"},
        {u"a\u007Fb\u0085\u009F.md"_s, "a_b__.md"},
        {u"\u202E"_s, "_"},
    };
    for (const auto& [given, portable] : names) {
        EXPECT_EQ(portableFileName(given), portable) << given;
        EXPECT_EQ(nameFault(portableFileName(given)), "") << given;
    }
    // Only replaces characters, so the blank at the end stays, unlike in portableFileName.
    EXPECT_EQ(withoutReservedCharacters("a.\tb:c "), "a._b_c ");
    // For display: slashes stay, and characters that cannot be seen or that turn the text around
    // are spelled out as escapes.
    EXPECT_EQ(shownName(u"media/a\u0001b\u0000\u007F\u202Egnp.exe"_s), "media/a\\x01b\\x00\\x7F\\u202Egnp.exe");
}

TEST(PortableName, AProposedNameTooLongForAFileIsCutAndKeepsItsExtension)
{
    const QString emoji = u"\U0001F50C"_s; // four bytes of UTF-8, two UTF-16 units
    // The limit is 255 bytes of UTF-8, not characters, and no character is split. With "å" at two
    // bytes, 125 of them and ".3mf" make 254, and one more would make 256. With the four-byte
    // emoji, 1 + 62 * 4 + 3 makes 252. An ending of 21 bytes is not kept as an extension: the cut
    // after 255 leaves blanks and a dot, which go too, down to 250. The underscore before "con"
    // counts as well: 5 + 246 + 4 is 255.
    const std::pair<QString, QString> names[] = {
        {QString(300, u'a') + u".stl"_s, QString(251, u'a') + u".stl"_s},
        {QString(200, u'\u00e5') + u".3mf"_s, QString(125, u'\u00e5') + u".3mf"_s},
        {u'a' + emoji.repeated(70) + u".md"_s, u'a' + emoji.repeated(62) + u".md"_s},
        {QString(250, u'b') + u"    .."_s + QString(20, u'c'), QString(250, u'b')},
        {u"con."_s + QString(300, u'x') + u".pdf"_s, u"_con."_s + QString(246, u'x') + u".pdf"_s},
        {QString(255, u'a'), QString(255, u'a')},
    };
    const Sandbox sandbox;
    for (const auto& [given, portable] : names) {
        const QString name = portableFileName(given);
        EXPECT_EQ(name, portable) << given.size();
        EXPECT_EQ(nameFault(name), "");
        // The file system itself is asked whether it holds the name.
        writeFile(joinPath(sandbox.folders.temporary(), name), "x");
        EXPECT_TRUE(fileExists(joinPath(sandbox.folders.temporary(), name)));
    }
}

TEST(PortableName, NamesThatDifferOnlyInCaseOrNormalisationShareAKey)
{
    EXPECT_EQ(fileNameKey("Manual.PDF"), fileNameKey("manual.pdf"));
    // One precomposed character against a letter followed by a combining accent: they look alike
    // and must share a key.
    EXPECT_EQ(fileNameKey(u"\u00e9.txt"_s), fileNameKey(u"e\u0301.txt"_s));
    // U+212A is the Kelvin sign, whose lower case is a plain k.
    EXPECT_EQ(fileNameKey(u"\u212A.txt"_s), fileNameKey("k.txt"));
    EXPECT_NE(fileNameKey("a.pdf"), fileNameKey("b.pdf"));
}

// What the key tells apart, the disk keeps apart: no file made from one name replaces one made from another.
TEST(PortableName, NamesWithDifferentKeysAreWrittenToDifferentFiles)
{
    // A lone surrogate cannot be written in a C++ literal.
    const auto named = [](std::initializer_list<char16_t> units) {
        return QString(reinterpret_cast<const QChar*>(std::data(units)), qsizetype(units.size()));
    };
    const QString plug = u"\U0001F50C"_s;
    // Lone surrogates of both halves, the replacement character, a plain underscore and a whole
    // pair: names that are easily mixed up once they are encoded for the disk.
    const QStringList names = {
        named({u'd', 0xD800, u'.', u's', u't', u'l'}),
        named({u'd', 0xDBFF, u'.', u's', u't', u'l'}),
        named({u'd', 0xDC00, u'.', u's', u't', u'l'}),
        named({u'd', 0xFFFD, u'.', u's', u't', u'l'}),
        u"d_.stl"_s,
        u"d"_s + plug + u".stl"_s,
        named({u'd', 0xD83D}) + plug + u".stl"_s,
        named({0xDC00, 0xD800}),
    };
    const Sandbox sandbox;
    const QString folder = sandbox.folders.temporary();
    QHash<QString, qsizetype> lastByKey; // the key of each file written, and the name last written under it
    for (qsizetype index = 0; index < names.size(); ++index) {
        const QString portable = portableFileName(names[index]);
        EXPECT_EQ(nameFault(portable), "") << index;
        writeFile(joinPath(folder, portable), QByteArray::number(index));
        // Names with the same key may replace each other, so only the last index written under a
        // key is remembered.
        lastByKey.insert(fileNameKey(portable), index);
    }
    // If two keys had led to one file, the later write would have replaced the earlier number, and
    // that key's check would fail here.
    for (const qsizetype index : std::as_const(lastByKey))
        EXPECT_EQ(readFile(joinPath(folder, portableFileName(names[index]))), QByteArray::number(index)) << index;

    EXPECT_EQ(portableFileName(names[0]), "d_.stl");
    // The first 0xD83D has no partner and becomes an underscore, while the pair after it must stay
    // whole.
    EXPECT_EQ(portableFileName(names[6]), u"d_"_s + plug + u".stl"_s);
    EXPECT_EQ(fileNameKey(names[0]), fileNameKey(names[1]));
    EXPECT_NE(fileNameKey(names[5]), fileNameKey(names[6]));
}

} // namespace dizur
