/*
 * Checks what is to be opened, then passes it as a URL to launch(), the one step left to a
 * subclass. A failed check throws before launch() is called. A false result from launch() throws
 * too.
 */
#include "platform/opener.h"

#include "core/error.h"
#include "core/text.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace dizur {
namespace {

class SystemOpener : public Opener {
protected:
    bool launch(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

} // namespace

Opener& Opener::system()
{
    static SystemOpener opener;
    return opener;
}

void Opener::openFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw Error::fileSystem(u"Filen finns inte"_s, path);
    // Made absolute, since a file URL has no working directory to resolve a relative path against.
    if (!launch(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
        throw Error::fileSystem(u"Inget program kunde öppna filen"_s, path);
}

void Opener::openLink(const QString& address)
{
    if (!isWebLink(address))
        throw Error(u"Bara länkar som börjar med http eller https kan öppnas."_s);
    if (!launch(QUrl(trim(address))))
        throw Error(u"Ingen webbläsare kunde öppna länken."_s);
}

bool isWebLink(const QString& address)
{
    const QUrl url(trim(address));
    // QUrl lowercases the scheme, so "HTTPS" passes; a bare host name parses as a path and fails.
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http" || url.scheme() == u"https");
}

} // namespace dizur
