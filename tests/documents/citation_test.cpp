/*
 * Checks that saved citations can be read back only for the project and message they were saved
 * under, and that opening a manual gives the viewer a verified copy in its own temporary folder.
 * The tests tamper with stored preferences or with the served PDF, then look at the error and at
 * what is left on disk.
 */
#include "offline_store_test.h"

#include "services/documents/offline_document_citations.h"
#include "services/documents/technical_document_opener.h"

namespace dizur {

class Citations : public OfflineStoreTest {
protected:
    Task<bool> open(IsCurrent isCurrent = always) const
    {
        return TechnicalDocumentOpener::open(api, manual, isCurrent, 7);
    }
    qsizetype temporaryFolders() const { return listFolder(sandbox.folders.temporary()).size(); }
};

TEST_F(Citations, AreKeptForTheirOwnMessageOnly)
{
    const Json row = Json::object({{"source_id", "D1"}, {"document_id", 1}, {"page", 4}, {"sha256", manual.sha256},
        {"title", "Manual"}, {"needs_ocr", false}});
    OfflineDocumentCitations::save(settings, 3, 20, JsonList{row}, always);
    // The false callback makes this save a no-op; otherwise its empty list would replace the row
    // that load() expects below.
    OfflineDocumentCitations::save(settings, 3, 20, JsonList(), [] { return false; });
    EXPECT_THROW(OfflineDocumentCitations::save(settings, 3, 20, JsonList{row, row}, always), Error);
    EXPECT_EQ(OfflineDocumentCitations::load(settings, 3, 20), QList{DocumentCitation(row)});

    const QString key = DocumentSyncPreferences::key(settings) + u"_citations_3_"_s;
    const QString stored = sandbox.preferences.getString(key + u"20"_s).value();
    // The value is valid under 20, so its refusal under 21 shows that the stored text itself is
    // tied to its message.
    sandbox.preferences.set(key + u"21"_s, stored);
    EXPECT_FALSE(OfflineDocumentCitations::load(settings, 3, 21));
    // Only trailing spaces are added, so it is the length, 128 × 1024 + 1, that gets refused.
    sandbox.preferences.set(key + u"20"_s, stored.leftJustified(131'073));
    EXPECT_FALSE(OfflineDocumentCitations::load(settings, 3, 20));
    EXPECT_EQ(errorOf([&] { OfflineDocumentCitations::load(settings, 0, 20); }).message(), "Ogiltig projektidentitet");
}

TEST_F(Citations, EachOpeningGetsAVerifiedFileOfItsOwn)
{
    EXPECT_TRUE(await(open()) && await(open()));
    ASSERT_EQ(sandbox.opener.files.size(), 2);
    EXPECT_EQ(temporaryFolders(), 2);
    EXPECT_EQ(baseName(sandbox.opener.files.first()), "dokument.pdf");
    EXPECT_EQ(readFile(sandbox.opener.files.first()), library.documents[1].pdf);
}

TEST_F(Citations, AnOpeningThatFailsLeavesNothingBehind)
{
    // The callback turns false once the file has been requested, so the opening is abandoned
    // midway and yields false instead of an error.
    EXPECT_FALSE(await(open([&] { return server.count(library.route("GET", "/1/file")) == 0; })));
    // Swapping one byte keeps the length, so a size check alone would not notice.
    library.documents[1].pdf[20] = '!';
    EXPECT_EQ(errorOf(open()).message(), "PDF-integritetsfel");
    EXPECT_EQ(sandbox.opener.files, QStringList());

    library.documents[1].pdf[20] = ' ';
    sandbox.opener.succeeds = false;
    EXPECT_THROW(await(open()), Error);
    // Counted once for all three failures: abandoned, corrupt and refused by the viewer.
    EXPECT_EQ(temporaryFolders(), 0);
}

} // namespace dizur
