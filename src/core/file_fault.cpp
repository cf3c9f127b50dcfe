/*
 * Turns the system's error text into a Swedish phrase or a coarse write fault. Both lookups share
 * one table, built from the platform's list of codes. Text that the table lacks comes back
 * unchanged from one and as Other from the other.
 */
#include "core/file_fault.h"

#include "core/text.h"

#include <QHash>

namespace dizur {
namespace {

using detail::FileCause;
using detail::WriteFault;

QString textOf(FileCause cause)
{
    switch (cause) {
    case FileCause::Missing: return u"filen eller mappen finns inte"_s;
    case FileCause::NotAFolder: return u"en del av sökvägen är ingen mapp"_s;
    case FileCause::NoRight: return u"Dizur har inte behörighet till den"_s;
    case FileCause::ReadOnly: return u"disken eller mappen är skrivskyddad"_s;
    case FileCause::DiskFull: return u"disken är full"_s;
    case FileCause::QuotaFull: return u"användarens diskutrymme är slut"_s;
    case FileCause::IsAFolder: return u"det är en mapp"_s;
    case FileCause::Exists: return u"det finns redan en fil med det namnet"_s;
    case FileCause::NotEmpty: return u"mappen är inte tom"_s;
    case FileCause::NameTooLong: return u"namnet är för långt"_s;
    case FileCause::InvalidName: return u"namnet kan inte användas i Windows"_s;
    case FileCause::TooManyOpen: return u"för många filer är öppna"_s;
    case FileCause::InUse: return u"filen används av ett annat program"_s;
    case FileCause::OtherDisk: return u"källan och målet ligger på olika diskar"_s;
    case FileCause::DiskError: return u"disken kunde inte läsas eller skrivas"_s;
    }
    return {};
}

/// The file classes keep only the system's text, in the system's language, so it is matched against the text that
/// the system gives for each known code.
const QHash<QString, FileCause>& knownByText()
{
    // Built once, on first use; later calls only read it.
    static const QHash<QString, FileCause> known = [] {
        QHash<QString, FileCause> byText;
        // If two codes have the same text, the later one in the list decides the cause.
        for (const auto& [code, cause] : detail::knownFileFaults())
            byText.insert(qt_error_string(code), cause);
        return byText;
    }();
    return known;
}

} // namespace

QString fileFaultCause(const QString& systemText)
{
    // The match is exact. createFolder() compares the result with its input to tell whether the
    // reason was known, so unknown text must stay as it came.
    const auto found = knownByText().constFind(systemText);
    return found == knownByText().cend() ? systemText : textOf(*found);
}

WriteFault detail::writeFaultOf(const QString& systemReason)
{
    const auto found = knownByText().constFind(systemReason);
    if (found == knownByText().cend())
        return WriteFault::Other;
    // Groups causes by what the user can do: with EDQUOT's text the cause is QuotaFull and the
    // result DiskFull, and with EACCES's text it is NoRight and then ReadOnly.
    switch (*found) {
    case FileCause::DiskFull:
    case FileCause::QuotaFull: return WriteFault::DiskFull;
    case FileCause::NoRight:
    case FileCause::ReadOnly: return WriteFault::ReadOnly;
    default: return WriteFault::Other;
    }
}

} // namespace dizur
