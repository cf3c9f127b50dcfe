#include "screens/review/inventory_identity_correction_screen.h"

#include "core/lists.h"
#include "screens/review/lot_images_dialog.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

using Correction = InventoryIdentityCorrection;

QString blockerText(const QString& blocker)
{
    if (blocker == u"not_shared")
        return u"Identiteten delas inte längre. Ny förhandsgranskning krävs."_s;
    return blocker == u"still_shared" ? u"Identiteten delas nu av flera lagerposter. Läs om lagret."_s : blocker;
}

QString receiptText(const Json& result, bool single)
{
    return (single ? u"Korrigering kvitterad av servern.\nBevarat"_s : u"Separation kvitterad av servern.\nNytt"_s)
        + u" komponent-ID: "_s + result["inventory"]["component_id"].text() + u" · Revision: "_s
        + result["audit_id"].text() + u"\nSäkerhetskopia: "_s + result["backup_name"].text()
        + u"\nStäng och läs om lagret innan du gör fler ändringar."_s;
}

} // namespace

InventoryIdentityCorrectionScreen::InventoryIdentityCorrectionScreen(
    CorrectionOperations operations, QString evidenceNote)
    : m_operations(std::move(operations)), m_evidenceNote(std::move(evidenceNote))
{
    setTitle(u"Korrigera komponentidentitet"_s);
    setBody(when(&m_loading, [] { return loadingState(); }, [this] { return content(); }));
    reloadWhenChanged(*this, [] { return serverReturns(); }, [this] { return m_thumbnail.fetchAgainIfFailed(); });
}

bool InventoryIdentityCorrectionScreen::hasUnsavedInput() const
{
    const auto filled = [](const auto& field) { return !isBlank(field.second); };
    return !m_write.wasSent() && (!isBlank(m_consent.reason) || std::ranges::any_of(m_texts, filled));
}

View InventoryIdentityCorrectionScreen::content()
{
    const auto form = [this] { return column({fieldsCard(), consentCard()}).gap(16); };
    const View close = outlinedButton(u"Stäng"_s, [this] { return requestClose(); });
    return scrollable().contentWidth(960).of(column().gap(16).of({
        m_preview ? header() : View(),
        m_preview && !m_preview->isEligible() ? blockers() : View(),
        when([this] { return m_preview && m_preview->isEligible() && !m_write.wasSent(); }, form),
        m_write.status(),
        banner(Tone::ErrorContainer, Icon::ErrorOutline, &m_error).revealedWhen([this] { return !m_error.isEmpty(); }),
        view(close).hiddenWhen([this] { return m_write.isBusy(); }),
    }));
}

View InventoryIdentityCorrectionScreen::header()
{
    const CorrectionPreview& preview = *m_preview;
    const auto showImages = [this] { return open<LotImagesDialog>(m_operations.images, *m_preview); };
    const View facts = column().grow().of({
        heading(u"Lagerpost %1 · komponent-ID %2"_s.arg(m_operations.lotId).arg(m_operations.componentId)),
        text(u"Delande lagerposter: "_s + preview.sharedLotIds().join(u", ")),
        text(u"Bevaras: %1 st, plats %2, %3 bildkopplingar och %4 transaktioner."_s.arg(preview.quantityText(),
            preview.locationText(), intText(preview.imageCount()), intText(preview.transactionCount()))),
        banner(Tone::WarningContainer, Icon::Visibility, trim(m_evidenceNote)),
        outlinedButton(u"Visa befintliga bilder"_s, Icon::PhotoLibrary, showImages)
            .visibleWhen([this] { return m_preview->imageCount() > 0 && !m_write.wasSent(); })
            .enabledWhen([this] { return m_write.isOpen(); }),
    });
    const View photo = m_thumbnail.fitted(180).width(240).visibleWhen(
        [this] { return m_thumbnail.wasRequested() && !m_write.wasSent(); });
    return card(row({facts, photo}).gap(16).alignItems(Qt::AlignTop).stackBelow(540));
}

View InventoryIdentityCorrectionScreen::blockers() const
{
    const QStringList reasons = mapped(m_preview->blockers(), blockerText);
    return banner(Tone::WarningContainer, Icon::Block,
        u"Servern tillåter inte korrigering av denna lagerpost.\n"_s + reasons.join(u'\n'));
}

View InventoryIdentityCorrectionScreen::fieldsCard()
{
    Views fields;
    for (const IdentityField& each : identityFields())
        fields.push_back(field(each));
    const Views lines{
        onlyIf(isSingle(), text(u"Ensam identitet: komponent-ID och lagerpost-ID bevaras."_s).medium()),
        text(u"Ange endast bekräftade uppgifter. Gamla värden visas som referens, men förs inte över automatiskt. "
             "Tomma frivilliga fält blir okända."_s),
        grid(260, fields).gap(16),
        caption(u"Datablad, köplänk och uppskattat nypris måste granskas separat. De nollställs vid korrigeringen."_s),
    };
    return card(column(lines).gap(16).enabledWhen([this] { return m_write.isOpen(); }));
}

View InventoryIdentityCorrectionScreen::field(const IdentityField& field)
{
    const Json registered = m_preview->registered(field.key);
    const bool isName = field.key == u"name";
    QString& typed = m_texts[field.key];
    const TextFieldView input =
        textField(field.label, typed).hint(isName ? u"Ange bekräftat namn"_s : u"Tomt = okänt"_s);
    if (isName) {
        input.error([this, &typed] { return m_lacksName && isBlank(typed) ? u"Namn krävs"_s : QString(); })
            .onChange([this] { m_lacksName = false; })
            .revealedWhen(&m_lacksName);
    } else if (field.kind != IdentityField::Kind::Text) {
        input.error([field, &typed] { return identityFieldRefusal(field, typed); });
    }
    if (!registered.isNull()) {
        const auto copy = [&typed, registered] { typed = registered.text(); };
        input.suffix(iconButton(Icon::ContentCopy, u"Använd registrerat värde för "_s + field.label, copy).dense());
    }
    return column({caption(u"Registrerat (ej verifierat): "_s + registered.text(u"—"_s)), input}).gap(4);
}

View InventoryIdentityCorrectionScreen::consentCard()
{
    const QString action = isSingle() ? u"Granska och korrigera"_s : u"Granska och separera"_s;
    const Views lines{
        textArea(u"Motivering och underlag"_s, m_consent.reason, 3, 3)
            .maxLength(IdentityConsent::maxReasonLength)
            .error([this] { return m_lacksReason ? u"Motivering krävs"_s : QString(); })
            .onChange([this] { m_lacksReason = false; }),
        checkbox(
            u"Jag har granskat alla fält för just denna lagerpost, inklusive tomma fält."_s, m_consent.changeConfirmed),
        checkbox(u"Jag har kontrollerat att inga väntande offline- eller sparjournaloperationer eller externa "
                 "kopplingar påverkas."_s,
            m_consent.queuesChecked)
            .subtitle(u"Detta kontrolleras inte automatiskt av servern. Vid osäkerhet: avbryt."_s),
        filledButton(action, Icon::FactCheck, [this] { return save(); }).align(Qt::AlignRight).enabledWhen([this] {
            return m_consent.changeConfirmed && m_consent.queuesChecked;
        }),
    };
    return card(column(lines).enabledWhen([this] { return m_write.isOpen(); }));
}

Task<> InventoryIdentityCorrectionScreen::start()
{
    try {
        const Json preview = co_await m_operations.loadPreview();
        m_preview.emplace(Correction::validatePreview(preview, m_operations.lotId, m_operations.componentId));
        if (const auto image = m_preview->firstImageId(); image && isShown())
            run(m_thumbnail.fetch(m_operations.images.thumbnail, *image));
    } catch (const Error& error) {
        m_error = u"Förhandsgranskning misslyckades: "_s + error.message();
    }
    m_loading = false;
}

Question InventoryIdentityCorrectionScreen::question() const
{
    return {
        .title = isSingle() ? u"Korrigera ensam komponentidentitet?"_s : u"Separera endast denna lagerpost?"_s,
        .message = u"Lagerpost "_s + intText(m_operations.lotId)
            + (isSingle() ? u" behåller sitt komponent-ID. "_s : u" får en ny komponentidentitet. "_s)
            + u"Tomma tekniska fält blir okända. Datablad, köplänk och uppskattat nypris nollställs och måste "
              "granskas separat. Servern skapar en backup innan ändringen."_s,
        .accept = isSingle() ? u"Bekräfta korrigering"_s : u"Bekräfta separation"_s,
        .dismissible = false,
    };
}

Task<> InventoryIdentityCorrectionScreen::save()
{
    const Correction::Form form(m_texts);
    m_lacksName = isBlank(form[u"name"_s]);
    m_lacksReason = isBlank(m_consent.reason);
    if (m_lacksName || m_lacksReason)
        co_return;
    try {
        Correction::metadata(form);
        m_error.clear();
    } catch (const Error& error) {
        m_error = error.message();
        co_return;
    }
    co_await m_write.run(*this,
        {.question = question(),
            .send = [=, this] { return send(form); },
            .unknownOutcome = u"Korrigeringen är inte bekräftad. Utfallet kan vara okänt. Stäng och läs om lagret; "
                              "skicka inte om den gamla begäran."_s,
            .showsCause = true});
}

Task<QString> InventoryIdentityCorrectionScreen::send(Correction::Form form)
{
    // Before the request: the opener must read the lot again even if no answer comes.
    setResult(true);
    const Json result = co_await m_operations.applyCorrection(*m_preview, form, m_consent);
    co_return receiptText(Correction::validateResult(result, *m_preview, Correction::metadata(form)), isSingle());
}

} // namespace dizur
