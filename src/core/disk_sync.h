#pragma once

#include <QString>

class QFile;

namespace dizur::detail {

/// Waits until what was flushed to the open file is on the disk.
bool syncToDisk(QFile& file);

/// Renames over an existing file in one lasting step. Gives the system's reason when it fails, and otherwise nothing.
QString renameOver(const QString& source, const QString& target);

/// Gives an existing file a second name. False when that fails, as it does on a file system without hard links.
bool addHardLink(const QString& existing, const QString& name);

} // namespace dizur::detail
