#include "core/file_fault.h"

#include <windows.h>

namespace dizur::detail {

QList<KnownFileFault> knownFileFaults()
{
    return {
        {ERROR_FILE_NOT_FOUND, u"filen eller mappen finns inte"},
        {ERROR_PATH_NOT_FOUND, u"filen eller mappen finns inte"},
        {ERROR_ACCESS_DENIED, u"Dizur har inte behörighet till den", WriteFault::ReadOnly},
        {ERROR_WRITE_PROTECT, u"disken eller mappen är skrivskyddad", WriteFault::ReadOnly},
        {ERROR_HANDLE_DISK_FULL, u"disken är full", WriteFault::DiskFull},
        {ERROR_DISK_FULL, u"disken är full", WriteFault::DiskFull},
        {ERROR_FILE_EXISTS, u"det finns redan en fil med det namnet"},
        {ERROR_ALREADY_EXISTS, u"det finns redan en fil med det namnet"},
        {ERROR_DIR_NOT_EMPTY, u"mappen är inte tom"},
        {ERROR_FILENAME_EXCED_RANGE, u"namnet är för långt"},
        {ERROR_INVALID_NAME, u"namnet kan inte användas i Windows"},
        {ERROR_TOO_MANY_OPEN_FILES, u"för många filer är öppna"},
        {ERROR_SHARING_VIOLATION, u"filen används av ett annat program"},
        {ERROR_LOCK_VIOLATION, u"filen används av ett annat program"},
        {ERROR_NOT_SAME_DEVICE, u"källan och målet ligger på olika diskar"},
        {ERROR_CRC, u"disken kunde inte läsas eller skrivas"},
        {ERROR_IO_DEVICE, u"disken kunde inte läsas eller skrivas"},
    };
}

} // namespace dizur::detail
