#include "offline_store_test.h"

#include "services/documents/automatic_document_sync.h"
#include "services/documents/document_sync_history.h"
#include "services/offline/offline_library_storage.h"

namespace dizur {

class DocumentSync : public OfflineStoreTest {
protected:
    // Needs a stored report, since value() is taken without a check; it is loaded anew at each
    // call.
    DocumentSyncReport report() const { return DocumentSyncHistory::load(settings).value(); }
    Task<> saveGroup(const QString& type = {}) const
    {
        return cache.saveGroup(api, always, [](const auto&) {}, type);
    }
};

TEST_F(DocumentSync, CountsWhatFailsAndRemembersTheLastFullSuccess)
{
    // A declined pass leaves no report behind, not even a Running one.
    EXPECT_EQ(synchronize(), "Synkronisering avstängd eller avbruten.");
    EXPECT_FALSE(DocumentSyncHistory::load(settings));

    switchSyncOn();
    EXPECT_EQ(
        synchronize(), "Genomgång avslutad: PDF 1, fel 0; sidtext 1, saknas/fel 0; revisionshistorik 1, saknas/fel 0");
    const std::optional<Timestamp> success = report().lastSuccess;
    EXPECT_TRUE(success && success == report().finished);

    library.add(u"Fel fil"_s);
    // The extra byte makes the file disagree with its record. Document 2 thus counts as a failed
    // PDF and adds nothing to the text or history figures, while document 4, without pages, is a
    // stored PDF with missing text: PDF 2 and 1 failed, text 1 and 1 missing, histories 2.
    library.documents[2].pdf += 'x';
    library.add(u"Utan text"_s, {});
    EXPECT_EQ(synchronize(), "Ofullständig: PDF 2, fel 1; sidtext 1, saknas/fel 1; revisionshistorik 2, saknas/fel 0");
    EXPECT_EQ(report().state, DocumentSyncState::Partial);
    EXPECT_EQ(report().lastSuccess, success);
}

TEST_F(DocumentSync, WalksEveryPageAndTakesOnlyTheChosenTypes)
{
    // With pages of 50 documents, number 55 can be reached only through a second page of the
    // listing.
    for (int number = 2; number <= 60; ++number)
        library.add(intText(number), {u"text"_s}, number == 3 ? u"tds"_s : number == 55 ? u"sds"_s : u"other"_s);
    await(saveGroup(u"sds"_s));
    // A group download stores no revision history; a full pass does, as the last line of this test
    // shows.
    EXPECT_EQ(storedNames().join(u' '), "55.json 55.pages.json 55.pdf");

    DocumentSyncPreferences(true, false, {u"tds"_s}).save(settings, always);
    synchronize();
    EXPECT_EQ(report().counts, (DocumentSyncCounts{.pdf = 1, .text = 1, .revisions = 1}));
    EXPECT_TRUE(storedNames().contains(u"3.revisions.json"));
}

TEST_F(DocumentSync, AChangedChoiceEndsThePassBeforeTheNextDocument)
{
    library.add(u"Nästa"_s);
    switchSyncOn();
    // Switches the synchronization off from inside the pass. The document at hand is still
    // finished, which gives 1, 1 and 1, and the next one is not begun.
    const auto switchOff = [&](const QString&) { DocumentSyncPreferences().save(settings, always); };
    EXPECT_EQ(await(cache.synchronize(api, always, always, switchOff)),
        "Avbruten: PDF 1, fel 0; sidtext 1, saknas/fel 0; revisionshistorik 1, saknas/fel 0");
    EXPECT_EQ(report().state, DocumentSyncState::Cancelled);
}

TEST_F(DocumentSync, AClosedAccountLeavesThePassAsRunning)
{
    switchSyncOn();
    bool current = true;
    await(cache.synchronize(api, [&] { return current; }, always, [&](const QString&) { current = false; }));
    // The final report is guarded by the same account check as the files, so it cannot replace
    // Running once the account has closed.
    EXPECT_EQ(report().state, DocumentSyncState::Running);
    EXPECT_EQ(storedNames().join(u' '), "1.json 1.pdf");
}

TEST_F(DocumentSync, LackOfSpaceOrABadListingStopsTheRun)
{
    library.add(u"För stor"_s);
    // 700 MiB free less the reserve of 512 leaves 188 MiB: enough for document 1, too little for
    // the 200 of document 2. The record alone is changed, as the size is judged before a download.
    library.documents[2].record.set("size_bytes", 200 << 20);
    library.add(u"Nås aldrig"_s);
    sandbox.diskSpace.available = 700 << 20;
    switchSyncOn();
    const QString stopped = synchronize();
    EXPECT_TRUE(stopped.startsWith(u"Stoppad: PDF 1, fel 0;"));
    EXPECT_EQ(stopped, u"Stoppad: "_s + report().counts.statusText());
    EXPECT_EQ(report().state, DocumentSyncState::Stopped);
    // The four files of document 1. Lack of space is not counted as a failed PDF, and the last
    // document is not tried.
    EXPECT_EQ(storedNames().size(), 4);

    server.once(library.route("GET"), Json::object({{"items", JsonList(51, Json::object())}}));
    EXPECT_EQ(errorOf(saveGroup()).message(), "Gruppens säkerhetsgräns på 5000 dokument har nåtts");
}

TEST_F(DocumentSync, RunsExcludeEachOther)
{
    switchSyncOn();
    // The task runs from the moment it is made, so it already holds the group download when the
    // next calls come.
    Task<> group = saveGroup();
    EXPECT_EQ(errorOf(saveGroup()).message(), "En dokumentgrupp hämtas redan");
    EXPECT_EQ(synchronize(), "Synkronisering pågår eller kontot har ändrats.");
    await(std::move(group));
    EXPECT_FALSE(DocumentSyncHistory::load(settings));

    Task<QString> pass = cache.synchronize(api, always, always);
    EXPECT_EQ(errorOf(saveGroup()).message(), "En dokumentsynkronisering pågår redan");
    await(std::move(pass));
}

TEST_F(DocumentSync, TheAutomaticPassStartsAtMostEveryFifteenMinutes)
{
    bool online = true;
    AutomaticDocumentSync automatic(settings, always, [&] { return online; });
    // Returns the listings requested so far in the whole test, not those of this call; the library
    // fits one page, so a pass adds one.
    const auto passesAfter = [&](std::chrono::minutes wait) {
        sandbox.clock.advance(wait);
        await(automatic.maybeSyncDocuments());
        return server.count(library.route("GET"));
    };
    EXPECT_EQ(passesAfter(0min), 0) << "declined, which counts as a start";
    switchSyncOn();
    EXPECT_EQ(passesAfter(14min), 0);
    // 14 + 1 minutes after the declined start is exactly 15, so the bound itself is enough.
    EXPECT_EQ(passesAfter(1min), 1);

    online = false;
    EXPECT_EQ(passesAfter(15min), 1);
    online = true;
    auto moving = OfflineLibraryStorage::moveToFolder(createFolder(sandbox.path(u"disk"_s)));
    // Not awaited here, because the move has to be under way when the starter is asked.
    automatic.maybeSyncDocuments().detach();
    await(std::move(moving));
    EXPECT_EQ(passesAfter(0min), 2) << "neither of the two used up the start";
}

TEST_F(DocumentSync, PreferencesKeepTheirFormAndFallBackToTheDefaults)
{
    const QString key = DocumentSyncPreferences::key(settings);
    const DocumentSyncPreferences choice(true, false, {u"manual"_s, u"datasheet"_s});
    choice.save(settings, always);
    // The categories are written in sorted order although they were given the other way round.
    EXPECT_EQ(sandbox.preferences.getString(key),
        uR"({"version":1,"enabled":true,"all":false,"categories":["datasheet","manual"]})"_s);
    EXPECT_EQ(DocumentSyncPreferences::load(settings), choice);

    // Broken JSON, a choice of no category, an unknown category and another version: one bad part
    // discards the whole choice, including its valid "enabled".
    for (const char* stored : {"{", R"({"version":1,"enabled":true,"all":false,"categories":[]})",
             R"({"version":1,"enabled":true,"all":true,"categories":["okänd"]})",
             R"({"version":2,"enabled":true,"all":true,"categories":[]})"}) {
        sandbox.preferences.set(key, stored);
        EXPECT_EQ(DocumentSyncPreferences::load(settings), DocumentSyncPreferences()) << stored;
    }
    EXPECT_EQ(errorOf([&] { choice.save(settings, [] { return false; }); }).message(), "Kontot har ändrats");
    EXPECT_EQ(errorOf([] { DocumentSyncPreferences::load({}); }).message(), "Serverkonto krävs");
    // Stands last because the disk stays full until the end of the scope.
    const FullDisk full;
    EXPECT_EQ(errorOf([&] { choice.save(settings, always); }).message(), "Synkroniseringsval kunde inte sparas");
}

TEST_F(DocumentSync, AFinalReportMustEndTheRunningPass)
{
    using enum DocumentSyncState;
    const Timestamp started = nowUtc();
    const auto refusal = [&](Timestamp start, DocumentSyncState state, const DocumentSyncCounts& counts) {
        return errorOf([&] { DocumentSyncHistory::record(settings, always, start, state, counts); }).message();
    };
    DocumentSyncHistory::record(settings, always, started, Running);
    // The start time identifies the pass, so one second off is a different pass.
    EXPECT_EQ(refusal(started + 1s, Stopped, {}), "Synkroniseringsförsöket är inte aktuellt");
    // Complete demands equal counts; 3 PDFs with 2 histories do not qualify.
    EXPECT_EQ(refusal(started, Complete, {.pdf = 3, .text = 3, .revisions = 2}), "Ofullständig synkronisering");
    EXPECT_EQ(refusal(started, Partial, {.pdf = 5001}), "Ogiltig synkroniseringsrapport");
    // Refused reports leave the stored one as it was.
    EXPECT_EQ(report().state, Running);
}

} // namespace dizur
