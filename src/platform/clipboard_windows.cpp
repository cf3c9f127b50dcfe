#include "core/error.h"
#include "platform/clipboard.h"

#include <QScopeGuard>
#include <QtEndian>

#include <qt_windows.h>

namespace dizur {
namespace {

using GlobalBlock = std::unique_ptr<void, decltype(&GlobalFree)>;

GlobalBlock blockOf(const WinClipboardDib& dib)
{
    GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, dib.byteCount()), GlobalFree);
    if (!block)
        throw Error::state(u"Windows kunde inte reservera bildminne."_s);
    auto* memory = static_cast<uchar*>(GlobalLock(block.get()));
    if (!memory)
        throw Error::state(u"Windows kunde inte låsa bildminnet."_s);
    const auto unlock = qScopeGuard([handle = block.get()] { GlobalUnlock(handle); });
    dib.fill({memory, dib.byteCount()});
    return block;
}

/// The names by which systemPictureFormats() gives the clipboard's own formats.
const QString pngName = u"PNG"_s;
const QString bitmapName = u"DIB"_s;

/// As programs that copy a picture with its transparency register it.
UINT pngFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"PNG");
    return format;
}

/// A copy of what the clipboard holds in `format`; empty when it holds nothing there.
QByteArray clipboardBlock(UINT format)
{
    if (!OpenClipboard(nullptr))
        throw Error::state(u"Windows urklipp är upptaget."_s);
    const auto close = qScopeGuard(CloseClipboard);
    const HANDLE block = GetClipboardData(format);
    if (!block)
        return {};
    const auto* memory = static_cast<const char*>(GlobalLock(block));
    if (!memory)
        return {};
    const auto unlock = qScopeGuard([block] { GlobalUnlock(block); });
    return QByteArray(memory, qsizetype(GlobalSize(block)));
}

/// The bitmap as a BMP file: the clipboard holds it without the file's header of 14 bytes, whose offset of the pixels
/// follows from the bitmap's own header, its colour masks and its colours.
QByteArray bmpFileOf(const QByteArray& bitmap)
{
    constexpr qint64 fileHeaderBytes = 14;
    constexpr qint64 infoHeaderBytes = 40;
    if (bitmap.size() < infoHeaderBytes)
        throw Error::format(u"Bilden kunde inte läsas."_s);
    const auto* header = reinterpret_cast<const uchar*>(bitmap.constData());
    const qint64 headerBytes = qFromLittleEndian<quint32>(header);
    const int bits = qFromLittleEndian<quint16>(header + 14);
    const quint32 compression = qFromLittleEndian<quint32>(header + 16);
    const qint64 coloursUsed = qFromLittleEndian<quint32>(header + 32);
    // The masks follow only the shortest header; the longer ones hold them.
    qint64 masks = 0;
    if (headerBytes == infoHeaderBytes && compression == BI_BITFIELDS)
        masks = 12;
    else if (headerBytes == infoHeaderBytes && compression == 6) // BI_ALPHABITFIELDS
        masks = 16;
    const qint64 colours = coloursUsed > 0 ? coloursUsed : (bits >= 1 && bits <= 8 ? qint64(1) << bits : 0);
    const qint64 pixelsAt = fileHeaderBytes + headerBytes + masks + colours * 4;
    if (headerBytes < infoHeaderBytes || pixelsAt > fileHeaderBytes + bitmap.size())
        throw Error::format(u"Bilden kunde inte läsas."_s);
    QByteArray file(fileHeaderBytes, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(fileHeaderBytes + bitmap.size()), file.data() + 2);
    qToLittleEndian<quint32>(quint32(pixelsAt), file.data() + 10);
    file.reserve(fileHeaderBytes + bitmap.size());
    return file.append(bitmap);
}

} // namespace

QStringList detail::systemPictureFormats()
{
    // The system gives a bitmap in any of its forms as CF_DIB, which Qt's reading of the clipboard would decode.
    QStringList formats;
    if (IsClipboardFormatAvailable(pngFormat()))
        formats.append(pngName);
    if (IsClipboardFormatAvailable(CF_DIB))
        formats.append(bitmapName);
    return formats;
}

QByteArray detail::systemPictureBytes(const QString& format)
{
    if (format == pngName)
        return clipboardBlock(pngFormat());
    const QByteArray bitmap = format == bitmapName ? clipboardBlock(CF_DIB) : QByteArray();
    return bitmap.isEmpty() ? bitmap : bmpFileOf(bitmap);
}

bool detail::writeSystemClipboard(const WinClipboardDib& dib)
{
    GlobalBlock block = blockOf(dib);
    if (!OpenClipboard(nullptr))
        return false;
    const auto close = qScopeGuard(CloseClipboard);

    if (!EmptyClipboard())
        throw Error::state(u"Windows urklipp kunde inte tömmas."_s);
    if (!SetClipboardData(CF_DIB, block.get()))
        throw Error::state(u"Windows kunde inte ta emot bilddata."_s);
    std::ignore = block.release(); // it now belongs to the clipboard
    return true;
}

} // namespace dizur
