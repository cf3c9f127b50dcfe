#pragma once

#include "platform/service.h"

#include <QString>

class QUrl;

namespace dizur {

/// Hands files and links to other programs. Both operations throw an Error that says why nothing was opened.
class Opener : public Service<Opener> {
public:
    static Opener& system();

    /// A file in its default application, or a folder in the file manager.
    void openFile(const QString& path);
    /// In the browser. Only http and https: a link from a server or a document must not start a program.
    void openLink(const QString& address);

protected:
    virtual bool launch(const QUrl& url) = 0;
};

/// Whether openLink() accepts the address.
bool isWebLink(const QString& address);

} // namespace dizur
