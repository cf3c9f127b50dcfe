#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace dizur {

/// Feeds bytes to a reader of outside input. It may throw an Error; anything else that goes wrong is a fault.
using FuzzTarget = void (*)(const QByteArray& bytes);

/// By name, which is also the target's folder in corpus/.
const QMap<QString, FuzzTarget>& fuzzTargets();

} // namespace dizur
