#pragma once

#include "core/json.h"

/// A kit archive is a ZIP file with manifest.json and, under assets/, exactly the files that the manifest lists.
namespace dizur {

constexpr qint64 maxKitArchiveSize = 22 << 20;
constexpr qint64 maxKitEntrySize = 10 << 20;

/// The manifest of an archive that passes every test. Any other is refused whole, with a format error.
Json verifyKitArchive(const QByteArray& bytes);

/// Whether the path stays under assets/, names a kind of file that cannot run, and names a file that Windows can hold.
bool isSafeAssetPath(const QString& path);

} // namespace dizur
