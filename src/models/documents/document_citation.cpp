/*
 * Accepts or refuses a list of cited pages as a whole, and rebuilds each accepted row from a fixed
 * set of keys.
 */
#include "models/documents/document_citation.h"

#include "core/text.h"

namespace dizur {
namespace {

constexpr int maxCitations = 8;

bool isWellFormed(const DocumentCitation& row)
{
    static const QRegularExpression sourceId = pattern(u"^D[1-8]$");
    // The id and digest types are tested before version(), which would otherwise throw its own
    // type error instead of letting the row be refused here.
    return sourceId.match(row.sourceId()).hasMatch() && row["document_id"].isInt() && row["sha256"].isString()
        && row.version().isValid() && row.page() >= 1 && row["title"].isString() && row.title().size() <= 2048
        && row["needs_ocr"].isBool();
}

} // namespace

QList<DocumentCitation> DocumentCitation::validate(const Json& rows)
{
    if (!rows.isArray() || rows.size() > maxCitations)
        throw Error::format(u"Ogiltiga dokumentkällor"_s);
    QList<DocumentCitation> citations;
    QSet<QString> seen;
    for (const DocumentCitation& row : records<DocumentCitation>(rows.items())) {
        // A source id may occur once: D1, D2, D1 is refused at the third row.
        if (!isWellFormed(row) || seen.contains(row.sourceId()))
            throw Error::format(u"Ogiltig källa"_s);
        seen.insert(row.sourceId());
        Json citation;
        for (const char* key : {"source_id", "document_id", "page", "sha256", "title", "needs_ocr"})
            citation.set(key, row[key]);
        citations.append(DocumentCitation(citation));
    }
    return citations;
}

} // namespace dizur
