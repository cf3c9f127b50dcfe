#pragma once

#include "core/lists.h"
#include "services/documents/document_sync_preferences.h"
#include "services/documents/offline_technical_document_cache.h"
#include "support/fake_document_library.h"
#include "support/sandbox.h"

namespace dizur {

inline bool always()
{
    return true;
}

/// A server account whose library holds one document.
class OfflineStoreTest : public testing::Test {
protected:
    static DocumentVersion versionOf(const Json& record) { return TechnicalDocument(record).version(); }

    DocumentFolder folder() const { return DocumentFolder(settings); }

    /// What the documents folder holds, with the digests left out: "1.pdf".
    QStringList storedNames() const
    {
        static const QRegularExpression digest(u"-[0-9a-f]{64}"_s);
        // Takes the entry by value because remove() changes the name in place.
        return mapped(listFolder(folder().path()), [](FolderEntry entry) { return entry.name.remove(digest); });
    }

    void switchSyncOn() const { DocumentSyncPreferences(true, true, {}).save(settings, always); }
    QString synchronize() const { return await(cache.synchronize(api, always, always)); }

    // The order of these members matters, as each is built from ones above it: the settings need
    // the server's URL, the service and the cache need the settings, and the manual is added to
    // the library.
    Sandbox sandbox;
    StandInServer server;
    FakeDocumentLibrary library{server, 7};
    const AppSettings settings{.mode = StorageMode::Server, .serverUrl = server.url(), .userId = 7};
    const ApiService api{settings};
    const OfflineTechnicalDocumentCache cache{settings};
    const DocumentVersion manual = versionOf(library.add(u"Manual"_s, {u"Byt säkringen"_s}));
};

} // namespace dizur
