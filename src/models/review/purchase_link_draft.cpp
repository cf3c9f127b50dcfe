/*
 * Fills the form of a purchase link from a stored reference, checks it field by field and builds
 * the JSON for the server. The table textFields ties members to JSON keys; of reads through it and
 * isValid walks it, while match is handled apart.
 */
#include "models/review/purchase_link_draft.h"

#include "core/text.h"
#include "core/timestamp.h"

#include <QDate>
#include <QUrl>

#include <algorithm>

namespace dizur {
namespace {

using Draft = PurchaseLinkDraft;

// A field added here is read and validated at once, but link names its keys itself and has to be
// extended too.
constexpr std::pair<Draft::Field, const char*> textFields[] = {
    {&Draft::supplier, "supplier"},
    {&Draft::url, "url"},
    {&Draft::manufacturerPartNumber, "manufacturer_part_number"},
    {&Draft::supplierPartNumber, "supplier_part_number"},
    {&Draft::checkedAt, "checked_at"},
    {&Draft::description, "description"},
};

// The path must lead beyond the site's front page, so an address that ends at the host or at its
// slash is refused.
bool isProductPage(const QString& address)
{
    const QString path = QUrl(address).path();
    return isPlainHttpsLink(address) && !path.isEmpty() && path != u"/";
}

bool isDateUpTo(const QString& text, QDate today)
{
    const std::optional<QDate> day = parseDay(text);
    return day && *day <= today;
}

} // namespace

bool isPlainHttpsLink(const QString& address)
{
    const QUrl url(address);
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty() && url.userInfo().isEmpty();
}

Draft Draft::of(const Json& reference)
{
    const Json& evidence = reference["evidence"];
    Draft draft;
    // The reference's own value goes first and the evidence fills the gap. That is how checked_at
    // and description are found again, which link writes into the evidence alone.
    for (const auto& [field, key] : textFields)
        draft.*field = reference[key].orElse(evidence[key]).text();
    draft.match = evidence["match"].text(u"alternative"_s);
    return draft;
}

QString Draft::validate(Field field, QDate today) const
{
    const QString text = trim(this->*field);
    // Part numbers are optional, so they must leave before the test for empty text.
    if (field == &Draft::manufacturerPartNumber || field == &Draft::supplierPartNumber)
        return {};
    if (text.isEmpty())
        return u"Obligatoriskt"_s;
    if (field == &Draft::url && !isProductPage(text))
        return u"Ange direkt HTTPS-produktlänk"_s;
    if (field == &Draft::checkedAt && !isDateUpTo(text, today))
        return u"Ange verkligt kontrolldatum (ÅÅÅÅ-MM-DD)"_s;
    return {};
}

bool Draft::isValid(QDate today) const
{
    return std::ranges::all_of(textFields, [&](const auto& entry) { return validate(entry.first, today).isEmpty(); });
}

Json Draft::link() const
{
    const Json evidence = Json::object(
        {{"url", trim(url)}, {"match", match}, {"checked_at", trim(checkedAt)}, {"description", trim(description)}});
    return Json::object({{"supplier", trim(supplier)}, {"url", trim(url)},
        {"manufacturer_part_number", nonBlank(manufacturerPartNumber)},
        {"supplier_part_number", nonBlank(supplierPartNumber)}, {"evidence", evidence}});
}

} // namespace dizur
