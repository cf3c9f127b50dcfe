#pragma once

#include "sample/sample_workshop.h"

namespace dizur::sample {

/// A valid kit, a blinker with three build steps, to be changed at will before it is packed.
struct Kit {
    Kit();

    /// Adds the file and lists it in the manifest.
    void attach(const QString& path, const QByteArray& content, const QString& role = "other");
    /// The manifest is the first entry. The bytes hold the time, so two calls may give two different kits.
    QByteArray archive() const;

    Json manifest;
    QList<std::pair<QString, QByteArray>> files;
};

/// Puts an archive in the server's library, the table "kits", and gives its row.
Json addKit(SampleWorkshop& workshop, const QByteArray& archive);

} // namespace dizur::sample
