#pragma once

#include "platform/service.h"

#include <QString>

namespace dizur {

/// The user's standard folders. Asking creates nothing, and is safe on any thread.
class Folders : public Service<Folders> {
public:
    static Folders& system();

    /// Dizur's own data: preferences, databases and the default offline library.
    virtual QString applicationSupport() const = 0;
    /// Where the system really keeps it, which may be redirected.
    virtual QString desktop() const = 0;
    virtual QString documents() const = 0;
    virtual QString temporary() const = 0;
};

/// The path of `name` in the application-support folder.
QString applicationSupportPath(const QString& name);

} // namespace dizur
