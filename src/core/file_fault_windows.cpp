/*
 * Pairs Windows error codes with causes, for the table that is keyed by their system text.
 */
#include "core/file_fault.h"

#include <windows.h>

namespace dizur::detail {

QList<KnownFileFault> knownFileFaults()
{
    using enum FileCause;
    // NotAFolder, QuotaFull and IsAFolder have no code here, while InvalidName has one only here
    // and not in the Linux list.
    return {{ERROR_FILE_NOT_FOUND, Missing}, {ERROR_PATH_NOT_FOUND, Missing}, {ERROR_ACCESS_DENIED, NoRight},
        {ERROR_WRITE_PROTECT, ReadOnly}, {ERROR_HANDLE_DISK_FULL, DiskFull}, {ERROR_DISK_FULL, DiskFull},
        {ERROR_FILE_EXISTS, Exists}, {ERROR_ALREADY_EXISTS, Exists}, {ERROR_DIR_NOT_EMPTY, NotEmpty},
        {ERROR_FILENAME_EXCED_RANGE, NameTooLong}, {ERROR_INVALID_NAME, InvalidName},
        {ERROR_TOO_MANY_OPEN_FILES, TooManyOpen}, {ERROR_SHARING_VIOLATION, InUse}, {ERROR_LOCK_VIOLATION, InUse},
        {ERROR_NOT_SAME_DEVICE, OtherDisk}, {ERROR_CRC, DiskError}, {ERROR_IO_DEVICE, DiskError}};
}

} // namespace dizur::detail
