#pragma once

#include "core/task.h"
#include "platform/service.h"

namespace dizur {

/// Secrets, kept by the system for this user and never in the clear. On a system without such a store write() fails
/// with a message that says so, and there is nothing to read or remove.
class SecureStore : public Service<SecureStore> {
public:
    static SecureStore& system();

    virtual Task<std::optional<QString>> read(QString key) = 0;
    virtual Task<> write(QString key, QString value) = 0;
    /// A missing key is no failure.
    virtual Task<> remove(QString key) = 0;
};

} // namespace dizur
