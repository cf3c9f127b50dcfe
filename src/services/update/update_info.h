#pragma once

#include "core/error.h"

#include <functional>
#include <optional>

namespace dizur {

struct WindowsUpdateConfig {
    QString appName = u"Dizur"_s;
    QString shortcutName = u"Dizur"_s;
    QString feedPath = u"/api/dizur/windows/latest"_s;
    QString iconFileName = u"Dizur.ico"_s;
    QString logFileName = u"Dizur_update.log"_s;
    /// The most that the package may be. The feed gives its size only as text to show, so the bound is Dizur's own: far
    /// above what the program with its libraries packs to, so that a server that never ends its answer stops here
    /// rather than fill the disk.
    qint64 largestPackage = qint64(1) << 30;
};

/// A build that the update feed offers.
struct WindowsUpdateInfo {
    /// x.y.z+build, exactly as the new program's file version.
    QString version;
    /// Absolute.
    QString downloadUrl;
    std::optional<QString> sha256;
    std::optional<QString> publishedAt;
    std::optional<QString> sizeText;
};

/// Windows builds are the only ones that the feed holds.
using DizurUpdateInfo = WindowsUpdateInfo;

/// The step in hand, and how much of it is done (0 to 1) when that is known.
using UpdateProgress = std::function<void(const QString& message, std::optional<double> fraction)>;

} // namespace dizur
