/*
 * Collects a purchase link in a form, checks it here and hands it to the opener's `Send`. The
 * fields write to m_draft, and save() either keeps a refused copy of it, which brings out the
 * faults, or waits for m_send and finishes with the link. While that wait lasts, m_saving blocks
 * cancelling, closing and a second save.
 */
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

LibraryLinkDialog::LibraryLinkDialog(const Json& reference, Send send)
    : m_draft(PurchaseLinkDraft::of(reference)), m_send(std::move(send))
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
        errorLine(&m_error).visibleWhen([this] { return !m_error.isEmpty(); }),
    }));
    setActions({view(cancelButton()).disabledWhen(m_saving),
        filledButton(u"Granska ändring"_s, [this] { return save(); }).busyWhile(m_saving)});
}

AnyView LibraryLinkDialog::field(const QString& label, PurchaseLinkDraft::Field field)
{
    // Judged from the refused copy and not from the live draft: a new form shows no faults, and
    // typing alone neither adds nor clears one.
    const auto fault = [this, field] { return m_refused ? m_refused->validate(field, today()) : QString(); };
    return view(textField(label, m_draft.*field).error(fault));
}

Task<> LibraryLinkDialog::save()
{
    if (m_saving)
        co_return;
    if (!m_draft.isValid(today())) {
        m_refused = m_draft;
        co_return;
    }
    // Held until the coroutine ends, whether by a refusal, an error or success. The link is built
    // once before the wait, so the dialog answers with exactly what was sent.
    const auto saving = m_saving.hold();
    const Json link = m_draft.link();
    m_error.clear();
    try {
        // A false answer leaves the form open without an error line, since the user chose not to
        // send.
        if (co_await m_send(*this, link))
            finish(link);
    } catch (const Error& error) {
        m_error = error.message();
    }
}

} // namespace dizur
