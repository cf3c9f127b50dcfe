#pragma once

#include <QByteArray>

namespace dizur {

/// `head`, then `piece` `count` times, then `tail`, compressed with gzip piece by piece: a gigabyte of blanks fits in a
/// megabyte without ever being held whole.
QByteArray gzipped(QByteArrayView head, QByteArrayView piece, qint64 count, QByteArrayView tail = {});

} // namespace dizur
