#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace dizur {

bool detail::writeSystemClipboard(const WinClipboardDib& dib)
{
    QGuiApplication::clipboard()->setImage(dib.image());
    return true;
}

QStringList detail::systemPictureFormats()
{
    return {}; // Qt names every format of the clipboard here as a MIME type
}

QByteArray detail::systemPictureBytes(const QString&)
{
    return {};
}

} // namespace dizur
