/*
 * Reads the server's answer about one stock item, words the state of its PDFs, decides what the
 * user may do about them and builds the request that changes a purchase link. Wording and offer
 * come from one table through stateOf, so stateText and offer agree on what a state means.
 */
#include "models/review/library_snapshot.h"

#include "core/lists.h"

namespace dizur {
namespace {

using Offer = PdfStatus::Offer;

struct PdfState {
    QStringView key;
    QStringView text;
    Offer offer = Offer::None;
};

// A row without an offer keeps the default None. A state that is not listed gets the fallback text
// in stateOf, likewise without an offer.
constexpr PdfState pdfStates[] = {
    {u"stored", u"Lagrad på servern (SHA-256-verifierad)", Offer::ChoosePrimary},
    {u"not_queued", u"Ej kölagd", Offer::Queue},
    {u"pending", u"Väntar"},
    {u"running", u"Hämtas"},
    {u"retry_wait", u"Väntar på nytt försök", Offer::Retry},
    {u"failed", u"Misslyckad", Offer::Retry},
    {u"stale", u"Inaktuell", Offer::Retry},
    {u"cancelled", u"Avbruten"},
    {u"missing_file", u"PDF saknas", Offer::Repair},
    {u"corrupt_file", u"PDF skadad", Offer::Repair},
    {u"unreadable_file", u"PDF kan inte läsas"},
};

PdfState stateOf(const PdfStatus& pdf)
{
    const QString key = pdf["state"].text();
    return firstWhere(pdfStates, [&](const PdfState& state) {
        return state.key == key;
    }).value_or(PdfState{{}, u"Okänd status"});
}

} // namespace

QString PdfStatus::stateText() const
{
    return stateOf(*this).text.toString() + (m_json["job"]["paused"].isTrue() ? u" · Pausad"_s : QString());
}

Offer PdfStatus::offer() const
{
    const Offer offer = stateOf(*this).offer;
    if (offer == Offer::Queue)
        return offer;
    // Choosing a primary needs the document's id, a retry or repair the job's: a failed row
    // without a job id offers nothing. Queue has returned above because it needs neither.
    return (offer == Offer::ChoosePrimary ? documentId() : jobId()) ? offer : Offer::None;
}

LibrarySnapshot LibrarySnapshot::of(const Json& answer)
{
    // A missing pdf_status counts as an empty list, whereas identity and items are required.
    const LibrarySnapshot snapshot{answer["identity"].asObject(),
        records<LibraryReference>(answer["items"].asObjects()),
        records<PdfStatus>(answer["pdf_status"].orElse(Json::array()).asObjects())};
    for (const LibraryReference& entry : snapshot.items)
        entry.evidence().asObject();
    for (const PdfStatus& pdf : snapshot.pdfs)
        pdf["url"].asString();
    return snapshot;
}

QList<LibraryReference> LibrarySnapshot::purchaseLinks() const
{
    QList<LibraryReference> links = filtered(items, &LibraryReference::isPurchaseLink);
    // False sorts before true, so the key is negated to bring favourites to the front.
    sortBy(links, [](const LibraryReference& link) { return !link.isFavorite(); });
    return links;
}

QStringList LibrarySnapshot::unqueuedUrls() const
{
    return mapped(filtered(pdfs, [](const PdfStatus& pdf) { return pdf.offer() == Offer::Queue; }), &PdfStatus::url);
}

Json linkChange(LinkAction action, const LibraryReference& entry, const Json& identity, const Json& link)
{
    // Indexed by the value of LinkAction, so both must keep the same order.
    constexpr const char* names[] = {"add", "edit", "favorite", "delete"};
    // Flips the flag for the Favorite action and otherwise sends it as it stands.
    const bool favorite = entry.isFavorite() != (action == LinkAction::Favorite);
    return Json::object({{"action", names[int(action)]}, {"id", entry["id"]}, {"revision", entry["revision"]},
        {"identity", identity}, {"link", link}, {"favorite", favorite}, {"confirmed", true}});
}

} // namespace dizur
