#include "core/error.h"
#include "platform/clipboard.h"

#include <QScopeGuard>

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

} // namespace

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
