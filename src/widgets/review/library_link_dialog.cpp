#include "widgets/review/library_link_dialog.h"

#include "platform/clock.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

QDate today()
{
    return nowLocal().dateTime().date();
}

} // namespace

LibraryLinkDialog::LibraryLinkDialog(const Json& reference) : m_draft(PurchaseLinkDraft::of(reference))
{
    setTitle(reference.isNull() ? u"Ny inköpslänk"_s : u"Redigera inköpslänk"_s);
    setSize(528);
    setDismissible(false, true);
    setContent(column().gap(12).of({
        text(u"Ange verklig produktsida och egen kontroll. Matchningen verifieras inte automatiskt."_s).muted(),
        field(u"Leverantör"_s, &PurchaseLinkDraft::supplier).autofocus(),
        field(u"Direktlänk"_s, &PurchaseLinkDraft::url),
        field(u"Tillverkarartikelnummer"_s, &PurchaseLinkDraft::manufacturerPartNumber),
        field(u"Leverantörens artikelnummer"_s, &PurchaseLinkDraft::supplierPartNumber),
        field(u"Kontrolldatum (ÅÅÅÅ-MM-DD)"_s, &PurchaseLinkDraft::checkedAt),
        field(u"Källbevis / kommentar"_s, &PurchaseLinkDraft::description),
        dropdown(u"Angiven matchning"_s, m_draft.match,
            {{u"alternative"_s, u"Möjligt alternativ"_s}, {u"family"_s, u"Familjereferens"_s},
                {u"exact"_s, u"Exakt matchning"_s}}),
    }));
    setActions({cancelButton(), filledButton(u"Granska ändring"_s, [this] { save(); })});
}

AnyView LibraryLinkDialog::field(const QString& label, PurchaseLinkDraft::Field field)
{
    const auto fault = [this, field] { return m_refused ? m_refused->validate(field, today()) : QString(); };
    return view(textField(label, m_draft.*field).error(fault));
}

void LibraryLinkDialog::save()
{
    if (m_draft.isValid(today()))
        finish(m_draft.link());
    else
        m_refused = m_draft;
}

} // namespace dizur
