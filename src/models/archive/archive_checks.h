#pragma once

#include "models/archive/archive_format.h"

// What the export demands of the server's data. Nothing is skipped or repaired: each check throws.
namespace dizur {

constexpr qint64 maxArchivedImageBytes = 18 << 20;
constexpr qint64 maxArchivedPdfBytes = 15 << 20;

/// A whole number above 0, which may be written 7.0. `label` names it in the error.
Id checkedId(const Json& value, const QString& label);

/// Equal only when every member, value and order is.
QString fingerprint(const Json& value);

/// Checks the ids and the number of records, and takes the private members out unless they are to be included.
StockSnapshot checkedSnapshot(StockSnapshot snapshot);

bool isWholeJpeg(QByteArrayView bytes);

/// Whether the file is a PDF with the digest and the size that its record states.
bool matchesDatasheet(const Attachment& file, const Json& record);

/// A row for each approved datasheet link in the lot's library snapshot, by url.
JsonList documentSources(Id owner, const Json& lot, const Json& library, const JsonList& datasheets);

} // namespace dizur
