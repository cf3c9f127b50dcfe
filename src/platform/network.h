#pragma once

#include "core/task.h"
#include "platform/service.h"

#include <QStringList>

namespace dizur {

class Network : public Service<Network> {
public:
    static Network& system();

    /// Such as "wifi", "ethernet", "vpn" and "other"; empty with no connection.
    virtual QStringList connectionKinds() const = 0;

    /// The host's addresses, or a transport error.
    virtual Task<QStringList> lookUp(QString host) const = 0;
};

} // namespace dizur
