#include "core/file_fault.h"

#include <cerrno>

namespace dizur::detail {

QList<KnownFileFault> knownFileFaults()
{
    return {
        {ENOENT, u"filen eller mappen finns inte"},
        {ENOTDIR, u"en del av sökvägen är ingen mapp"},
        {EACCES, u"Dizur har inte behörighet till den", WriteFault::ReadOnly},
        {EPERM, u"Dizur har inte behörighet till den", WriteFault::ReadOnly},
        {EROFS, u"disken eller mappen är skrivskyddad", WriteFault::ReadOnly},
        {ENOSPC, u"disken är full", WriteFault::DiskFull},
        {EDQUOT, u"användarens diskutrymme är slut", WriteFault::DiskFull},
        {EISDIR, u"det är en mapp"},
        {EEXIST, u"det finns redan en fil med det namnet"},
        {ENOTEMPTY, u"mappen är inte tom"},
        {ENAMETOOLONG, u"namnet är för långt"},
        {EMFILE, u"för många filer är öppna"},
        {ENFILE, u"för många filer är öppna"},
        {EBUSY, u"filen används av ett annat program"},
        {ETXTBSY, u"filen används av ett annat program"},
        {EXDEV, u"källan och målet ligger på olika diskar"},
        {EIO, u"disken kunde inte läsas eller skrivas"},
    };
}

} // namespace dizur::detail
