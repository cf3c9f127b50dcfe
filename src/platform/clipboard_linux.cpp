#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace dizur {

bool detail::writeSystemClipboard(const WinClipboardDib& dib)
{
    QGuiApplication::clipboard()->setImage(dib.image());
    return true;
}

} // namespace dizur
