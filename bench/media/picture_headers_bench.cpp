#include "budget.h"
#include "platform/images.h"
#include "platform/pickers.h"
#include "support/picture_files.h"
#include "support/sandbox.h"

namespace dizur {
namespace {

/// Picks the file, whatever the picker then says of it.
std::function<void()> picking(Sandbox& sandbox, const QString& name, const QByteArray& content)
{
    const QString path = sandbox.makeFile(name, content);
    return [&sandbox, path] {
        sandbox.pickers.willPick(path);
        try {
            await(Pickers::get().pickImage());
        } catch (const Error&) {
        }
    };
}

std::function<void()> measuring(const QByteArray& bytes)
{
    return [bytes] {
        try {
            imageSize(bytes);
        } catch (const Error&) {
        }
    };
}

/// Does the work, whatever it then says of the picture.
std::function<void()> whateverItSays(const std::function<void()>& work)
{
    return [work] {
        try {
            work();
        } catch (const Error&) {
        }
    };
}

/// What the check of a download, a pick and a thumbnail cost, of a picture that each refuses.
void budgetRefusal(Sandbox& sandbox, const std::string& what, const QString& name, const QByteArray& bytes)
{
    budget(("Checking a download of " + what).c_str(),
        millisecondsOf(whateverItSays([&bytes] { requireWholePicture(bytes); })), 50);
    const auto pick = picking(sandbox, name, bytes);
    budget("Memory added by picking it", addedMemoryOf(pick), 16, "MiB");
    budget("Picking it", millisecondsOf(pick), 50);
    const auto thumbnail = whateverItSays([&bytes] { decodeImage(bytes, {256, 256}); });
    budget("Memory added by a thumbnail of it", addedMemoryOf(thumbnail), 16, "MiB");
    budget("A thumbnail of it", millisecondsOf(thumbnail), 50);
}

void appendLittleEndian(QByteArray& bytes, quint32 value, int size)
{
    for (int byte = 0; byte < size; ++byte)
        bytes.append(char(value >> (8 * byte)));
}

/// A BMP of 256 colours coded in runs, whose runs are the end mark alone: 1,080 bytes whatever its size.
QByteArray endedRunsBmp(QSize size)
{
    const quint32 start = 14 + 40 + 256 * 4;
    QByteArray bmp = "BM";
    for (const quint32 value : {start + 2, 0U, start, 40U, quint32(size.width()), quint32(size.height())})
        appendLittleEndian(bmp, value, 4);
    appendLittleEndian(bmp, 1, 2);
    appendLittleEndian(bmp, 8, 2);
    for (const quint32 value : {1U, 2U, 0U, 0U, 256U, 0U})
        appendLittleEndian(bmp, value, 4);
    return bmp + QByteArray(256 * 4, '\x40') + QByteArray("\x00\x01", 2);
}

/// A GIF of 41 bytes whose screen is `screen` and whose picture is one pixel.
QByteArray onePixelGif(QSize screen)
{
    QByteArray gif = "GIF89a";
    appendLittleEndian(gif, screen.width(), 2);
    appendLittleEndian(gif, screen.height(), 2);
    gif.append("\x81\0\0", 3);
    gif.append(QByteArray::fromHex("000000 ff0000 00ff00 0000ff"));
    gif.append(QByteArray::fromHex("2c 0000 0000 0100 0100 00 02 02 4c01 00 3b")); // a clear, a pixel and an end code
    return gif;
}

} // namespace

// The memory of each first, as what was freed stays with the process and would serve a second round.
TEST(PictureHeadersBench, APictureInsideAnotherCostsWhatTheSamePictureCostsBare)
{
    Sandbox sandbox;
    const QByteArray large = blankPng({16000, 15000}); // 240 MP in 0.9 MB
    const auto pickBare = picking(sandbox, u"bar.png"_s, large);
    const double decodedMemory = addedMemoryOf([&] { decodeImage(large); });
    const double bareMemory = addedMemoryOf(pickBare);
    const double bareTime = millisecondsOf(pickBare);
    budget("Memory added by decoding a PNG of 240 MP", decodedMemory, 2048, "MiB");
    budget("Memory added by picking it", bareMemory, 2048, "MiB");
    budget("Picking it", bareTime, 10'000);
    // An icon's PNG is decoded whole, as the bare one may be.
    const auto pickIcon = picking(sandbox, u"ikon.ico"_s, iconHolding(large));
    budget("Memory added by picking an icon that holds it", addedMemoryOf(pickIcon),
        std::max(bareMemory, decodedMemory) * 1.1 + 16, "MiB");
    budget("Picking it", millisecondsOf(pickIcon), bareTime * 1.2 + 50);

    const auto pickHugeIcon = picking(sandbox, u"stor.ico"_s, iconHolding(blankPng({22000, 22000})));
    budget("Memory added by picking an icon that holds 22000 × 22000", addedMemoryOf(pickHugeIcon), 16, "MiB");
    budget("Picking it", millisecondsOf(pickHugeIcon), 50);
    budget("Memory added by measuring an ICNS of 400 MP",
        addedMemoryOf(measuring(appleIconHolding({blankPng({20000, 20000})}))), 16, "MiB");

    const QByteArray mng = mngOf({15000, 15000});
    budget("Memory added by measuring an MNG of 225 MP", addedMemoryOf(measuring(mng)), 16, "MiB");
    const auto pickMng = picking(sandbox, u"bild.mng"_s, mng);
    budget("Memory added by picking it", addedMemoryOf(pickMng), 16, "MiB");
    budget("Picking it", millisecondsOf(pickMng), 50);
}

TEST(PictureHeadersBench, APictureWithoutItsPixelsCostsNothingToRefuse)
{
    Sandbox sandbox;
    const auto pickBmp = picking(sandbox, u"stor.bmp"_s, bmpClaiming({15000, 15000}));
    budget("Memory added by picking a BMP of 15000 × 15000 with 1 KB of pixels", addedMemoryOf(pickBmp), 16, "MiB");
    budget("Picking it", millisecondsOf(pickBmp), 50);
    const QByteArray bmp = sample({256, 256}, "bmp");
    budget("Picking a BMP of 256 × 256 cut to 1 %",
        millisecondsOf(picking(sandbox, u"kort.bmp"_s, bmp.first(bmp.size() / 100))), 50);
    const auto pickXbm = picking(
        sandbox, u"stor.xbm"_s, "#define a_width 15000\n#define a_height 15000\nstatic char a_bits[] = { 0x00 };\n");
    // Named by its bytes and refused, before Qt's XBM reader, which decodes it whole to tell its format, is asked.
    budget("Memory added by picking an XBM of 76 bytes that claims 15000 × 15000", addedMemoryOf(pickXbm), 32, "MiB");
    budget("Picking it", millisecondsOf(pickXbm), 100);
    budget("Picking a GIF without image data", millisecondsOf(picking(sandbox, u"tom.gif"_s, gifCoding({100, 80}, 0))),
        50);
}

TEST(PictureHeadersBench, APictureOfMorePixelsThanItsBytesCanHoldCostsNothingToRefuse)
{
    Sandbox sandbox;
    budgetRefusal(
        sandbox, "a BMP of 16000 × 15000 in runs of 1,080 bytes", u"runor.bmp"_s, endedRunsBmp({16000, 15000}));
    budgetRefusal(
        sandbox, "a GIF of 41 bytes whose screen is 16000 × 15000", u"skärm.gif"_s, onePixelGif({16000, 15000}));
}

} // namespace dizur
