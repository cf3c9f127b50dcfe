/*
 * Pins the rules for accepting JSON about documents, from library records and page texts to
 * revision groups, citations and sync reports. Most tests build one valid value, derive variants
 * with with() that break a single rule, and compare the resulting error messages. The shared
 * digest, seven and member() agree on identity, so a variant fails for the field it changes and
 * not for a mismatch elsewhere. Many limits are tested right at their edge, so changing a limit
 * means changing the numbers here too.
 */
#include "core/sha256.h"
#include "models/documents/document_citation.h"
#include "models/documents/document_hit.h"
#include "models/documents/document_metadata.h"
#include "models/documents/document_sync_report.h"
#include "models/documents/page_query.h"
#include "models/documents/page_text.h"
#include "models/documents/revision_group.h"
#include "models/documents/stock_item_identity.h"
#include "support/testing.h"

namespace dizur {
namespace {

// Has the shape of a lowercase SHA-256 in hex. Being all letters, its toUpper() is a different
// text, which the detail test relies on.
const QString digest(64, u'a');
const DocumentVersion seven{7, digest};
// The message errorOf() gives when nothing was thrown, which lets accepted and refused inputs
// share one table.
const QString accepted = u"(no error)"_s;

struct Case {
    Json input;
    QString outcome;
};

// Goes on after a mismatch, so one run reports every failing case. The printed input is cut to 300
// characters because some cases hold millions.
void expectOutcomes(const std::function<void(const Json&)>& check, std::initializer_list<Case> cases)
{
    for (const Case& each : cases)
        EXPECT_EQ(errorOf([&] { check(each.input); }).message(), each.outcome) << each.input.encode().left(300);
}

// Numbers start at 1, so the results can serve directly as page numbers, ids or source numbers.
// Tests pass a count one above a limit to hit it exactly.
Json repeated(int count, const std::function<Json(int)>& make)
{
    Json list = Json::array();
    for (int number = 1; number <= count; ++number)
        list.append(make(number));
    return list;
}

Json page(int number, const QString& text = {})
{
    return Json::object({{"page", number}, {"text", text}, {"needs_ocr", false}});
}

// Leaves out text_version, which is optional; tests that need the checksum add it themselves.
Json pageText(const Json& pages)
{
    return Json::object({{"state", "completed"}, {"sha256", digest}, {"document_id", 7}, {"pages", pages}});
}

Json member(int id)
{
    return Json::object({{"id", id}, {"sha256", digest}, {"metadata_token", "m"}});
}

} // namespace

TEST(TechnicalDocument, SnapshotKeepsNineKeysAndRefusesOddTexts)
{
    const Json record = R"({"revision": "B", "title": null, "metadata_token": "t", "links": []})"_json;
    // Id, digest and size come from the arguments, the texts from the record. A null title and
    // absent fields both become empty strings, while metadata_token and links are dropped.
    EXPECT_EQ(TechnicalDocument(record).snapshot({7, u"x"_s}, 9).json().encode(),
        R"({"id":7,"sha256":"x","size_bytes":9,"title":"","document_type":"","manufacturer":"","model":"",)"
        R"("language":"","revision":"B"})");
    expectOutcomes([](const Json& json) { TechnicalDocument(json).snapshot(seven, 9); },
        {{record.with("revision", QString(4096, u'x')), accepted},
            {record.with("revision", QString(4097, u'x')), u"Ogiltiga dokumentuppgifter"_s},
            {record.with("model", 5), u"Ogiltiga dokumentuppgifter"_s}});
}

TEST(TechnicalDocument, ADetailMustDescribeTheVersionAskedFor)
{
    // The largest size allowed is 250 × 1024 × 1024 bytes. Below, 5.0 is refused although it is a
    // whole number, because the size must be stored as an integer, and the digest is compared
    // case-sensitively.
    const Json detail = member(7).with("size_bytes", 262'144'000);
    const QString changed = u"Dokumentidentiteten har ändrats"_s;
    expectOutcomes([](const Json& json) { TechnicalDocument(json).confirmedSize(seven); },
        {{detail, accepted}, {detail.with("size_bytes", 262'144'001), changed}, {detail.with("size_bytes", 0), changed},
            {detail.with("size_bytes", 5.0), changed}, {detail.with("id", 8), changed},
            {detail.with("sha256", digest.toUpper()), changed}});
}

TEST(TechnicalDocument, ListingsMustRiseAndEndOnTheirCursor)
{
    // The 3 is the id the listing continues after, so the first item must be above it and each
    // later one above its predecessor. The cursor must equal the last id: 8 after items 4 and 8.
    // An empty page has no last id, so even a cursor that repeats 3 is refused.
    expectOutcomes([](const Json& json) { LibraryPage::parse(json, 3); },
        {{R"({"items": [{"id": 4}, {"id": 8}], "next_after_id": 8})"_json, accepted},
            {R"({"items": [], "next_after_id": null})"_json, accepted},
            {R"({"items": [{"id": 5}, {"id": 4}]})"_json, u"Ogiltig dokumentordning"_s},
            {R"({"items": [{"id": 3}]})"_json, u"Ogiltig dokumentordning"_s},
            {R"({"items": [{"id": 8}], "next_after_id": 9})"_json, u"Ogiltig sidgräns"_s},
            {R"({"items": [], "next_after_id": 3})"_json, u"Ogiltig sidgräns"_s}});
}

TEST(DocumentHit, OneBadHitOrOffsetRefusesThePage)
{
    const Json hit =
        R"({"document_id": 7, "page": 1, "sha256": "a", "title": "T", "excerpt": "", "needs_ocr": 1})"_json;
    const Json answer = Json::object({{"items", Json::array({hit})}, {"next_offset", 10'000}});
    // Here a numeric 1 counts as true for needs_ocr, unlike in citations, where a number is
    // refused.
    EXPECT_TRUE(DocumentHitPage::parse(answer, 9950).hits.first().needsOcr);
    // The step of 50 is right, so it is the ceiling of 10,000 that refuses this. From 9950 the
    // next offset must be 10,000 even though the page holds a single hit; 9960 is refused below.
    EXPECT_THROW(DocumentHitPage::parse(answer.with("next_offset", 10'050), 10'000), Error);
    expectOutcomes([](const Json& json) { DocumentHitPage::parse(json, 9950); },
        {{answer.with("next_offset", 9960), u"Ogiltig söksida"_s},
            {answer.with("items", repeated(51, [&](int) { return hit; })), u"Ogiltig söksida"_s},
            {answer.with("items", Json::array({hit, hit.with("page", 0)})), u"Ogiltig sökträff"_s}});
}

TEST(PageText, TheDigestIsOverAsciiJsonInTheServersKeyOrder)
{
    // These are the exact bytes to hash: keys sorted, no spaces, and all non-ASCII escaped, with
    // the emoji as a surrogate pair. DEL is escaped too, but ~ is not. Neither the extra key nor
    // text_version itself takes part, so changing the encoder in any of these respects breaks
    // agreement with the checksum.
    const QByteArray hashed = R"({"document_id":7,"pages":[{"needs_ocr":false,"page":1,)"
                              R"("text":"\u00c5\t\"\\/\u0001~\u007f\ud83d\ude00"}],"sha256":")"
        + digest.toLatin1() + R"(","state":"completed"})";
    const Json answer = pageText(Json::array({page(1, u"Å\t\"\\/\x01~\x7f😀"_s).with("extra", 1)}));
    EXPECT_EQ(PageText::validate(answer.with("text_version", sha256(hashed)), seven).textVersion(), sha256(hashed));
    EXPECT_EQ(PageText::validate(answer, seven).textVersion(), std::nullopt);
}

TEST(PageText, RefusesWhatBreaksIdentitySequenceOrLimits)
{
    const Json valid = pageText(Json::array({page(1)}));
    // One character short of the 5,000,000 limit for all pages together. The emoji takes two
    // UTF-16 units but counts as one character, so it just fits, while "ab" makes 5,000,001.
    const Json nearlyFull = page(1, QString(4'999'999, u'x'));
    expectOutcomes([](const Json& json) { PageText::validate(json, seven); },
        {{valid.with("state", "pending"), u"Ogiltig sidtextidentitet"_s},
            {valid.with("document_id", 8), u"Ogiltig sidtextidentitet"_s},
            {pageText(repeated(2001, [](int number) { return page(number); })), u"Ogiltig sidtextidentitet"_s},
            {pageText(Json::array({page(1), page(3)})), u"Ogiltig sidsekvens"_s},
            {pageText(Json::array({nearlyFull, page(2, u"😀"_s)})), accepted},
            {pageText(Json::array({nearlyFull, page(2, u"ab"_s)})), u"Sidtext överskrider gränsen"_s},
            {valid.with("text_version", digest), u"Sidtextens kontrollsumma stämmer inte"_s}});
}

TEST(PageQuery, MatchesWholeFoldedWords)
{
    const PageQuery query(u"Säkerhet, 2024!"_s);
    EXPECT_EQ(query.words(), (QStringList{u"sakerhet"_s, u"2024"_s}));
    EXPECT_TRUE(query.excerptOf(u"2024: SÄKERHET"_s));
    // The match comes from the second part: the separate accent folds away and the underscore
    // divides words. "säkerheten" alone does not match, as the next line shows.
    EXPECT_TRUE(query.excerptOf(u"säkerheten, sa\u0308kerhet_2024"_s));
    EXPECT_FALSE(query.excerptOf(u"säkerheten 2024"_s));
    // 𐐀 is a letter stored as two UTF-16 units, so it joins 2024 into another word. Looking at
    // single units would miss that.
    EXPECT_FALSE(query.excerptOf(u"säkerhet 𐐀2024"_s));
    for (const QString& text : {u"?!"_s, u"a "_s.repeated(17), QString(257, u'a')})
        EXPECT_EQ(errorOf([&] { PageQuery{text}; }).message(), "Ogiltiga sökord");
}

TEST(PageQuery, TheExcerptSurroundsTheFirstWordAndKeepsPairsWhole)
{
    const PageQuery query(u"två ett"_s);
    EXPECT_EQ(query.excerptOf(u"Bara ett och två"_s), u"Bara ett och två"_s);
    // The lead is 81 units, so starting 80 before "ett" would split the emoji; the excerpt starts
    // one unit earlier. From there 400 units would end inside the second emoji, as 81 + 318 = 399,
    // so that one is left out.
    const QString lead = u"😀"_s + QString(79, u'.');
    const QString tail = u"ett två"_s + QString(311, u'.');
    EXPECT_EQ(query.excerptOf(u"..."_s + lead + tail + u"😀..."_s), u"… "_s + lead + tail + u" …"_s);
}

TEST(PageQuery, TheExcerptHoldsTheWordsHoweverManyAccentsAreWrittenApartBeforeThem)
{
    const PageQuery query(u"två ett"_s);
    const QString words = u"ett två"_s + QString(400, u'.');
    // Folding can change the length of a text: dropping the 400 separate accents shortens the
    // first lead by 400 units, as much as a whole excerpt. A position found in folded text must
    // therefore be mapped back to the original before cutting.
    for (const QString& lead : {u"Ma\u0308tning "_s.repeated(400), u"İ "_s.repeated(1800), u"𐐀𐐀 "_s.repeated(720)}) {
        const std::optional<QString> excerpt = query.excerptOf(lead + words);
        ASSERT_TRUE(excerpt);
        EXPECT_EQ(*excerpt, u"… "_s + lead.right(80) + words.left(320) + u" …"_s);
    }
}

TEST(RevisionGroup, ASnapshotMustFitItsVersion)
{
    // Without a series the group is just the document itself at generation 0; generation 1 is
    // refused below.
    const Json alone =
        Json::object({{"generation", 0}, {"active_document_id", 7}, {"items", Json::array({member(7)})}});
    const Json series = alone.with("series_id", 2).with("items", Json::array({member(7), member(8)}));
    EXPECT_EQ(RevisionGroup::snapshot(alone, seven).json().encode(),
        uR"({"series_id":null,"generation":0,"active_document_id":7,"items":[{"id":7,"sha256":")"_s + digest
            + uR"(","title":"","revision":""}]})"_s);
    // The active id must be among the items, and the version asked for must appear there with its
    // own digest. A bad member refuses the whole group.
    expectOutcomes([](const Json& json) { RevisionGroup::snapshot(json, seven); },
        {{series, accepted}, {alone.with("generation", 1), u"Fel revisionsgrupp"_s},
            {series.with("active_document_id", 9), u"Fel revisionsgrupp"_s},
            {series.with("items", Json::array({member(7).with("sha256", QString(64, u'b'))})), u"Fel revisionsgrupp"_s},
            {series.with("series_id", 0), u"Ogiltig revisionshistorik"_s},
            {series.with("items", repeated(101, member)), u"Ogiltig revisionshistorik"_s},
            {series.with("items", Json::array({member(7), member(7)})), u"Ogiltig revisionsidentitet"_s},
            {series.with("items", Json::array({member(7).with("title", 1)})), u"Ogiltiga revisionsuppgifter"_s}});
}

TEST(RevisionGroup, AddingKeepsTheCurrentRevisionAndSelectingMovesIt)
{
    const Json before =
        Json::object({{"revision_token", "r"}, {"active_document_id", 7}, {"items", Json::array({member(7)})}});
    const RevisionGroup group = RevisionGroup::forEditing(before, 7);
    EXPECT_THROW(RevisionGroup::forEditing(before.with("active_document_id", 9), 7), Error);
    const TechnicalDocument eight(member(8));
    // 7 is already in the group and 9 has a metadata_token that is not text, so only 8 can be
    // offered.
    EXPECT_EQ(
        group.candidatesAmong(records<TechnicalDocument>({member(7), eight, member(9).with("metadata_token", 1)})),
        QList{eight});

    const Json added = before.with("items", Json::array({member(7), eight}));
    const Json selected = added.with("active_document_id", 8);
    using enum RevisionChoice::Action;
    // Adding is confirmed only when 8 is listed and 7 is still active, so a reply that also moved
    // the active revision does not count. Selecting needs 8 to be the active one.
    EXPECT_TRUE(group.isChangedIn(added, {Add, eight}));
    EXPECT_FALSE(group.isChangedIn(before, {Add, eight}));
    EXPECT_FALSE(group.isChangedIn(selected, {Add, eight}));
    EXPECT_TRUE(group.isChangedIn(selected, {Select, eight}));
    EXPECT_FALSE(group.isChangedIn(added, {Select, eight}));
}

TEST(DocumentMetadata, IsCheckedAsTypedAndMustComeBackAsSent)
{
    const Json record = member(7).with("title", " Manual ").with("document_type", "sds");
    for (const Json& bad : {record.with("title", "  "), record.with("model", "a\tb"), record.with("document_type", "x"),
             record.with("title", QString(301, u'x'))})
        EXPECT_FALSE(DocumentMetadataDraft(TechnicalDocument(bad)).isValid()) << bad.encode();

    const TechnicalDocument document(record);
    const DocumentMetadataDraft draft(document);
    EXPECT_TRUE(draft.isValid());
    // The draft is sent with its title trimmed, so the reply holds "Manual" and not " Manual ". An
    // empty manufacturer where none was sent counts as a difference.
    const Json reply = record.with("title", "Manual");
    EXPECT_TRUE(confirmsMetadata(TechnicalDocument(reply), document, draft.metadata()));
    EXPECT_FALSE(confirmsMetadata(TechnicalDocument(reply.with("manufacturer", "")), document, draft.metadata()));
    EXPECT_FALSE(confirmsMetadata(TechnicalDocument(reply.with("id", 8)), document, draft.metadata()));
    // Only the last suffix is removed, in either case, along with the folder.
    EXPECT_EQ(DocumentImportDraft(u"in/manual.pdf.PDF"_s).title, "manual.pdf");
}

TEST(DocumentLinks, ReceiptsMustShowTheLinkOrItsAbsence)
{
    const Json link = R"({"section": "tools", "item_id": 17, "current": true})"_json;
    const auto linkedTo = [](const Json& entry) { return TechnicalDocument(member(7).with("links", JsonList{entry})); };
    const TechnicalDocument document(member(7));
    EXPECT_TRUE(confirmsLink(linkedTo(link), document, StockItemIdentity(link)));
    EXPECT_FALSE(confirmsLink(linkedTo(link.with("current", false)), document, StockItemIdentity(link)));
    // Another item's link may remain. Removal is not confirmed when the link is still there, when
    // an entry cannot be read, or when the reply has no links at all, since none of these shows
    // its absence.
    EXPECT_TRUE(confirmsRemoval(linkedTo(link.with("item_id", 18)), document, DocumentLink(link)));
    for (const TechnicalDocument& reply : {linkedTo(link), linkedTo(5), document})
        EXPECT_FALSE(confirmsRemoval(reply, document, DocumentLink(link)));
}

TEST(DocumentCitation, OneBadRowRefusesTheList)
{
    const auto row = [](int number) {
        return Json::object({{"extra", 1}, {"source_id", u'D' + intText(number)}, {"document_id", 7}, {"page", 2},
            {"sha256", digest}, {"title", ""}, {"needs_ocr", false}});
    };
    // Validation keeps known keys only, so what is stored later does not carry extras along.
    EXPECT_FALSE(DocumentCitation::validate(repeated(8, row)).last().json().has("extra"));
    const QString bad = u"Ogiltig källa"_s;
    // Nine rows fail on the count, but a lone D9 fails as a row, so source numbers end at 8 as
    // well. Types are strict: 0 is no boolean and "2" no page number.
    expectOutcomes(DocumentCitation::validate,
        {{repeated(9, row), u"Ogiltiga dokumentkällor"_s}, {JsonList{row(2), row(2)}, bad}, {JsonList{row(9)}, bad},
            {JsonList{row(1).with("needs_ocr", 0)}, bad}, {JsonList{row(1).with("page", "2")}, bad},
            {JsonList{row(1).with("title", QString(2048, u'x'))}, accepted},
            {JsonList{row(1).with("title", QString(2049, u'x'))}, bad}});
}

TEST(DocumentSyncReport, OnlyAConsistentReportIsRead)
{
    const Json stored = R"({"version":1,"started":"2025-03-09T12:00:00.000Z","finished":"2025-03-09T12:01:00.000Z",
        "state":"partial","lastSuccess":null,"pdf":3,"failed":0,"text":2,"missingText":1,"revisions":3,
        "missingRevisions":0})"_json;
    // Compares encoded text, so key order and the null lastSuccess must survive the round trip.
    EXPECT_EQ(DocumentSyncReport::fromJson(stored)->toJson().encode(), stored.encode());
    // State and finish time must agree: a partial report needs one and a running report may not
    // have one. A refused report comes back empty instead of throwing.
    for (const Json& bad : {stored.with("finished", nullptr), stored.with("state", "running"), stored.with("pdf", 5001),
             stored.with("state", "odd"), stored.with("lastSuccess", "igår"), stored.with("version", 2)})
        EXPECT_FALSE(DocumentSyncReport::fromJson(bad)) << bad.encode();
}

} // namespace dizur
