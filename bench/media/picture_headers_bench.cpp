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
    // Qt's XBM reader reads all the pixels there are to tell its format, at one bit each.
    budget("Memory added by picking an XBM of 76 bytes that claims 15000 × 15000", addedMemoryOf(pickXbm), 32, "MiB");
    budget("Picking it", millisecondsOf(pickXbm), 100);
    budget("Picking a GIF without image data", millisecondsOf(picking(sandbox, u"tom.gif"_s, gifCoding({100, 80}, 0))),
        50);
}

} // namespace dizur
