/*
 * Pairs Linux errno values with causes; several codes may share one, as EACCES and EPERM both give
 * NoRight, but each code should have one cause.
 */
#include "core/file_fault.h"

#include <cerrno>

namespace dizur::detail {

QList<KnownFileFault> knownFileFaults()
{
    using enum FileCause;
    return {{ENOENT, Missing}, {ENOTDIR, NotAFolder}, {EACCES, NoRight}, {EPERM, NoRight}, {EROFS, ReadOnly},
        {ENOSPC, DiskFull}, {EDQUOT, QuotaFull}, {EISDIR, IsAFolder}, {EEXIST, Exists}, {ENOTEMPTY, NotEmpty},
        {ENAMETOOLONG, NameTooLong}, {EMFILE, TooManyOpen}, {ENFILE, TooManyOpen}, {EBUSY, InUse}, {ETXTBSY, InUse},
        {EXDEV, OtherDisk}, {EIO, DiskError}};
}

} // namespace dizur::detail
