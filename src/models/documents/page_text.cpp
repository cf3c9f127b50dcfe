/*
 * Brings extracted page text into one normal form and compares its digest with the one supplied.
 * validate() checks the identity, rebuilds the pages from known keys and hashes the rebuilt
 * object, not the received one. announcedTextVersion() puts the same identity test to an answer
 * from which only the digest is taken.
 */
#include "models/documents/page_text.h"

#include "core/sha256.h"
#include "core/text.h"

namespace dizur {
namespace {

constexpr int maxPages = 2000;
constexpr qint64 maxCodePoints = 5'000'000;

bool describes(const Json& json, const DocumentVersion& version)
{
    return json["document_id"] == version.id && json["sha256"] == version.sha256
        && (json["state"] == "completed" || json["state"] == "needs_ocr");
}

Json normalisedPages(const JsonList& pages)
{
    Json result = Json::array();
    qint64 codePoints = 0;
    for (const Json& page : pages) {
        // The expected number follows from the pages already accepted: after two pages only 3
        // fits, so gaps, repeats and a wrong order are refused.
        if (page["page"].optInt() != result.size() + 1 || !page["text"].isString() || !page["needs_ocr"].isBool())
            throw Error::format(u"Ogiltig sidsekvens"_s);
        // The limit is on the sum over the pages, in code points: a surrogate pair counts as one.
        codePoints += page["text"].asString().toUcs4().size();
        if (codePoints > maxCodePoints)
            throw Error::format(u"Sidtext överskrider gränsen"_s);
        result.append(Json::object({{"needs_ocr", page["needs_ocr"]}, {"page", page["page"]}, {"text", page["text"]}}));
    }
    return result;
}

} // namespace

PageText PageText::validate(const Json& json, const DocumentVersion& version)
{
    const JsonList& pages = json["pages"].items();
    if (!describes(json, version) || pages.isEmpty() || pages.size() > maxPages)
        throw Error::format(u"Ogiltig sidtextidentitet"_s);
    Json result = Json::object({{"document_id", version.id}, {"pages", normalisedPages(pages)},
        {"sha256", version.sha256}, {"state", json["state"]}});

    // The digest is compared before text_version is added to the result, because the hash covers
    // only the four keys above.
    const Json& digest = json["text_version"];
    if (!digest.isNull() && digest != textDigest(result))
        throw Error::format(u"Sidtextens kontrollsumma stämmer inte"_s);
    return PageText(result.setUnlessNull("text_version", digest));
}

QString PageText::announcedTextVersion(const Json& answer, const DocumentVersion& version)
{
    // A missing digest becomes an empty text, which isSha256() then refuses.
    const QString digest = answer["text_version"].optString().value_or(QString());
    if (!describes(answer, version) || !isSha256(digest))
        throw Error::format(u"Ogiltig sidtextversion"_s);
    return digest;
}

QString textDigest(const Json& json)
{
    constexpr char hexDigits[] = "0123456789abcdef";
    const QString compact = json.encode();
    std::string ascii;
    ascii.reserve(compact.size() + compact.size() / 4);
    for (const QChar character : compact) {
        const char16_t unit = character.unicode();
        if (unit < 0x7f) {
            ascii += char(unit);
            continue;
        }
        ascii += "\\u";
        // Four lower-case hex digits, highest first: U+00E5 gives 00e5. A surrogate pair gives two
        // escapes, one for each unit. Another letter case would change the hash.
        for (const int shift : {12, 8, 4, 0})
            ascii += hexDigits[(unit >> shift) & 0xf];
    }
    return sha256(QByteArrayView(ascii));
}

} // namespace dizur
