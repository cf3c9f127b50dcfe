#pragma once

#include "core/error.h"

// File names that every system can hold. Windows is the strictest: it reserves the characters < > : " / \ | ? * and
// the control characters, drops a trailing dot or blank, and takes CON, PRN, AUX, NUL, COM0 to COM9 and LPT0 to LPT9
// (also with the digits ¹ ² ³), in any case and with any extension, for its devices: "con.tar.png" is the console.

namespace dizur {

/// Why Windows cannot hold this as the name of one file or folder, as a Swedish sentence; empty when it can.
QString nameFault(QStringView name);

/// Whether each "/"-separated part of the path is a name that Windows can hold.
bool isPortablePath(const QString& path);

/// Refuses, with a format error that names it, an entry path from outside that Windows cannot hold.
void requirePortablePath(const QString& path);

/// A name given elsewhere, made one that names a file in the folder it is put in on every system and reads as what it
/// is: the direction controls (U+202A to U+202E, U+2066 to U+2069), which would show "\u202Egnp.exe" as "exe.png", are
/// dropped; separators, a drive or stream colon, wildcards, quotes, control characters (DEL and U+0080 to U+009F
/// too) and a lone surrogate, which no UTF-8 name can hold, become "_"; a trailing dot or blank is dropped as Windows
/// would drop it, a device name gets "_" in front, and a name too long for a file is cut, keeping its extension.
QString portableFileName(QString name);

/// Only the reserved and control characters of portableFileName(), each made "_", and nothing else.
QString withoutReservedCharacters(QString name);

/// The name with its control characters written as \xNN and its direction controls as \uNNNN, for a message.
QString shownName(const QString& name);

/// Two names with the same key are one file where case is ignored or Unicode is normalised, as on Windows and macOS,
/// or where a name is UTF-8, as on Linux, which writes every lone surrogate as U+FFFD. Names with different keys are
/// different files everywhere.
QString fileNameKey(const QString& name);

} // namespace dizur
