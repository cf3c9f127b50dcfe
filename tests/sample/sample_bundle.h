#pragma once

#include "core/json.h"
#include "core/zip.h"

#include <QMap>

namespace dizur {

/// A valid repair bundle for the sample workshop's project 1, in parts that a test may spoil before it is packed.
struct SampleBundle {
    SampleBundle();

    /// Changes the first journal entry of the file, which is the second in order.
    void setInEntry(const char* key, const Json& value);
    void setInCoverage(const char* key, const Json& value);

    /// The manifest lists `files` and the journal, unless it has been given a list.
    QMap<QString, QByteArray> allFiles() const;
    QByteArray zip(ZipWriter::Method method = ZipWriter::Method::Store) const { return pack(allFiles(), method); }
    static QByteArray pack(const QMap<QString, QByteArray>& files, ZipWriter::Method method = ZipWriter::Method::Store);

    Json manifest;
    Json journal;
    QMap<QString, QByteArray> files;
};

} // namespace dizur
