/*
 * Checks the journal's rules directly on values, with no window and no server: the type an entry
 * is shown as, its plain text, its pictures, search hits, folding and the editing of a draft.
 * Entries are built from JSON literals holding just the fields a rule reads, and drafts are
 * compared through a one-line outline of their blocks. Several tests walk a table of inputs and
 * expected results.
 */
#include "core/lists.h"
#include "models/projects/journal_draft.h"
#include "models/projects/journal_view_filter.h"
#include "models/projects/project_image.h"
#include "support/testing.h"

namespace dizur {
namespace {

JournalEntry entry(const char* json)
{
    return JournalEntry(Json::parse(json));
}

/// "text|[inline picture]|(attachment)"
QString outline(const JournalDraft& draft)
{
    // Text is given as it stands, so an empty text block shows as nothing between two bars: an
    // empty text followed by a placed picture a reads "|[a]".
    const auto name = [](const JournalDraft::Block& block) -> QString {
        if (!block->isImage())
            return block->text;
        return (block->isInline ? u"[%1]"_s : u"(%1)"_s).arg(block->imagePath);
    };
    return mapped(draft.blocks(), name).join(u'|');
}

} // namespace

TEST(JournalEntry, AnImportCountsAsAFactOnlyWithEvidence)
{
    // A verified source is not enough. A measurement must also be observed, or it sinks to a plan;
    // an outcome without evidence sinks to other, as does a finding even with it. The last row has
    // the text "true" instead of the boolean and does not count as verified.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"source_verified": true, "source_kind": "measurement", "evidence_status": "observed"})", "measurement"},
        {R"({"source_verified": true, "source_kind": "measurement", "evidence_status": "hypothesis"})", "plan"},
        {R"({"source_verified": true, "source_kind": "action"})", "plan"},
        {R"({"source_verified": true, "source_kind": "outcome", "evidence_status": "verified"})", "result"},
        {R"({"source_verified": true, "source_kind": "outcome"})", "other"},
        {R"({"source_verified": true, "source_kind": "finding", "evidence_status": "verified"})", "other"},
        {R"({"source_verified": "true", "source_kind": "note"})", "other"},
    };
    for (const auto& [origin, type] : cases) {
        // The id 1.0 must match the entry's 1. The entry's own type, note, gives way to the type
        // of the origin.
        const JsonList rows{Json::parse(origin).with("log_entry_id", 1.0)};
        EXPECT_EQ(withOrigins({R"({"id": 1, "entry_type": "note"})"_json}, rows)[0].contentType(), type) << origin;
    }

    const JsonList own =
        R"([{"id": 1}, {"id": 2, "entry_type": "system"}, {"id": 3, "entry_type": "finding"}])"_json.items();
    // An empty list of origins means that none of the entries was imported, so their own types
    // hold: a missing type reads as note, and system as other.
    EXPECT_EQ(
        mapped(withOrigins(own, JsonList()), &JournalEntry::contentType), QStringList({"note", "other", "finding"}));
    // No list at all means that the origins are unknown. All three entries then show as other, and
    // the filter for own entries lets none of them through.
    const QList<JournalEntry> unknown = withOrigins(own, std::nullopt);
    EXPECT_EQ(journalVisibleRows(unknown, {.types = {"other"}}).size(), 3);
    EXPECT_TRUE(journalVisibleRows(unknown, {JournalOriginFilter::Own}).isEmpty());
}

TEST(JournalEntry, PlainTextFallsBackToTheStoredText)
{
    // Text blocks are trimmed and joined by a blank line; the number 5 and the blank text are
    // skipped. Content that has no text, is not a list or cannot be parsed falls back to the
    // stored text, spaces included.
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"type": "text", "text": " a "}, 5, {"type": "text", "text": " "}, {"type": "text", "text": "b"}])",
            "a\n\nb"},
        {R"([{"type": "image", "image_id": 2}])", " lagrad "},
        {R"({"type": "text", "text": "a"})", " lagrad "},
        {"[{", " lagrad "},
    };
    for (const auto& [content, text] : cases)
        EXPECT_EQ(JournalEntry(Json::object({{"text", " lagrad "}, {"content_json", content}})).plainText(), text);
}

TEST(JournalEntry, OnlyTheReadCopyTakesImagesThatAreMerelyNamed)
{
    // Image 2 is tied to entry 7 both by its own field and by an import link but must be listed
    // once. Image 3 has just the link, written as 7.0, and image 4 has no tie at all.
    const ProjectImages images =
        withImportLinks(R"([{"id": 1}, {"id": 2, "log_entry_id": 7}, {"id": 3}, {"id": 4}, {"id": 5}])"_json.items(),
            R"([{"image_id": 3, "log_entry_ids": [7.0]}, {"image_id": 2, "log_entry_ids": [7]}])"_json.items());
    const JournalEntry segment =
        entry(R"({"id": 7, "image_id": 1, "content_json": "[{\"type\":\"image\",\"image_id\":5}]"})");
    using Ids = QList<std::optional<Id>>;
    EXPECT_EQ(mapped(imagesForLog(segment, images), &ProjectImage::id), Ids({1, 2, 3}));
    // Image 5 is named only inside the entry's content, which counts for the read copy and not for
    // the online list.
    EXPECT_EQ(mapped(offlineImagesForJournalEntry(segment, images), &ProjectImage::id), Ids({1, 2, 3, 5}));
    // An entry without an id must not match the images that lack a log entry id.
    EXPECT_TRUE(imagesForLog(entry("{}"), images).isEmpty());
}

TEST(JournalSearch, HitsDoNotOverlapAndPointIntoTheTextAsWritten)
{
    const auto starts = [](const char* json, const QString& query) {
        return mapped(journalSearchHits({entry(json)}, query), &JournalSearchHit::start);
    };
    // The query is trimmed and case is ignored. The search goes on after a hit ends, so "aaaa"
    // gives 0 and 2, not 1.
    EXPECT_EQ(starts(R"({"id": 1, "text": "aaaa"})", " AA "), QList<qsizetype>({0, 2}));
    // Lower-casing İ can give two code units, which would move the hit from 3 to 5. The start must
    // count in the text as written.
    EXPECT_EQ(starts(R"({"id": 1, "text": "İİ Åtgärd"})", "åTGÄRD"), QList<qsizetype>({3}));
    EXPECT_TRUE(starts(R"({"text": "aaaa"})", "a").isEmpty());

    // The snippet keeps 320 characters on either side. Of 400 x and 321 y some are cut at both
    // ends, so both get an ellipsis, and the start moves from 400 to 321.
    const JournalSearchHit cut = JournalSearchHit{1, 400, 3, QString(400, u'x') + "R12" + QString(321, u'y')}.snippet();
    EXPECT_EQ(cut.text, u'…' + QString(320, u'x') + "R12" + QString(320, u'y') + u'…');
    EXPECT_EQ(cut.text.mid(cut.start, cut.length), "R12");
}

TEST(JournalFolding, Limits)
{
    // 1384 and 16 make exactly 1400 characters with 16 line breaks, which is still short; one more
    // of either makes the text long.
    EXPECT_FALSE(isLongJournalText(QString(1384, u'x') + QString(16, u'\n')));
    EXPECT_TRUE(isLongJournalText(QString(1401, u'x')));
    EXPECT_TRUE(isLongJournalText(QString(17, u'\n')));
    // The cut falls at 700, just after the six spaces, and these are dropped before the ellipsis
    // is added.
    EXPECT_EQ(
        foldedJournalText(QString(694, u'x') + QString(6, u' ') + QString(1300, u'y')), QString(694, u'x') + u'…');
}

TEST(JournalDraft, PlacesAPictureAtTheCaret)
{
    // The text is split at the caret and the halves are trimmed. A caret of -1 means the end, and
    // 0 leaves no empty text before the picture, unless the text was blank to begin with.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"ett två", 4, "ett|[a]|två"}, {"ett", -1, "ett|[a]"}, {"ett", 0, "[a]|ett"}, {" ", 0, "|[a]"}};
    for (const auto& [text, caret, expected] : cases) {
        JournalDraft draft;
        draft.blocks()[0]->text = text;
        draft.blocks()[0]->caret = caret;
        draft.attach("a");
        draft.placeAtCaret(draft.attachments()[0]);
        EXPECT_EQ(outline(draft), expected);
    }

    JournalDraft withoutText;
    withoutText.attach("a");
    withoutText.attach("b");
    // Even with its only text removed, the draft ends up with an empty text ahead of the placed
    // picture.
    withoutText.remove(withoutText.flow()[0]);
    withoutText.placeAtCaret(withoutText.attachments()[1]);
    EXPECT_EQ(outline(withoutText), "|[b]|(a)");
}

TEST(JournalDraft, PlacesTheSelectedAndGathersAttachmentsWhenReordered)
{
    JournalDraft draft;
    draft.blocks()[0]->text = "ett ";
    for (const char* path : {"a", "b", "c"})
        draft.attach(path);
    draft.addText();
    draft.attachments()[0]->selected = draft.attachments()[2]->selected = true;
    draft.placeSelectedAtCaret();
    EXPECT_EQ(outline(draft), "ett |[a]|[c]||(b)|");
    // The text moves to the place of the third flow block, and the attachment b now comes after
    // the whole flow instead of between two texts.
    draft.moveInFlow(draft.flow()[0]->id, draft.flow()[2]);
    EXPECT_EQ(outline(draft), "[a]|[c]|ett |||(b)");
    // The outline has six blocks, two of them empty texts; four count as content.
    EXPECT_EQ(draft.content().size(), 4);
}

TEST(JournalDraft, TheEditorGrowsWithTheTextUpToALimit)
{
    JournalDraft draft;
    draft.blocks()[0]->text = u"rad\n"_s.repeated(9) + "rad";
    EXPECT_EQ(draft.editorHeight(900, 800), 327);
    // The same ten lines get more height once a picture is attached, 354 instead of 327.
    draft.attach("a");
    EXPECT_EQ(draft.editorHeight(900, 800), 354);
}

} // namespace dizur
