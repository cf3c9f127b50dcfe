#pragma once

#include <QString>

class QFile;

namespace dizur::detail {

/// Waits until what was flushed to the open file is on the disk.
bool syncToDisk(QFile& file);

/// Renames over an existing file in one lasting step. Gives the system's reason when it fails, and otherwise nothing.
QString renameOver(const QString& source, const QString& target);

} // namespace dizur::detail
