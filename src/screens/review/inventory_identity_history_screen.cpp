#include "screens/review/inventory_identity_history_screen.h"

#include "models/review/inventory_identity_history.h"
#include "models/stock/identity_fields.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

/// Every value of the two sides, with those that differ set off.
View comparison(const QString& leftName, const Json& left, const QString& rightName, const Json& right)
{
    const auto line = [](const TextView& label, const TextView& first, const TextView& second) {
        return panel(row({label.width(160), first.grow(), second.grow()}).gap(12).alignItems(Qt::AlignTop))
            .radius(6)
            .padding({10, 5});
    };
    Views lines{line(text(u" "_s), text(leftName).bold(), text(rightName).bold()), divider()};
    const auto add = [&](const QString& key, const QString& label) {
        const auto value = [&](const Json& side) { return text(side[key].text(u"—"_s)).selectable(); };
        lines.push_back(line(text(label).medium(), value(left), value(right))
                .background(left[key] == right[key] ? Tone::Transparent : Tone::SurfaceHighest));
    };
    for (const IdentityField& field : identityFields())
        add(field.key, field.label);
    add(u"datasheet_url"_s, u"Datablad"_s);
    add(u"purchase_url"_s, u"Köplänk"_s);
    add(u"estimated_new_price"_s, u"Uppskattat nypris"_s);
    return column(lines).gap(2);
}

View revisionCard(const IdentityRevision& revision)
{
    const auto details = [revision] {
        return column(
            {text(revision.effect()).muted(), comparison(u"Före"_s, revision.before(), u"Efter"_s, revision.after())});
    };
    const RowView header = listRow(revision.title()).bold().subtitle(revision.subtitle());
    return expander(header.leading(revision.isUndo() ? Icon::Undo : Icon::EditNote), details).asCard();
}

} // namespace

InventoryIdentityHistoryScreen::InventoryIdentityHistoryScreen(HistoryOperations operations)
    : m_operations(std::move(operations))
{
    setTitle(u"Korrigeringshistorik"_s);
    setBody(scrollable().contentWidth(960).of(column().gap(12).of({
        heading(u"Lagerpost %1 · Komponent-ID %2"_s.arg(m_operations.lotId).arg(m_operations.componentId)),
        text(u"Historiska värden är inte bevis på fysisk identitet. Bilderna visar aktuella bildkopplingar, inte "
             "historiska bildversioner."_s)
            .muted(),
        progressBar().visibleWhen(m_loading),
        banner(Tone::ErrorContainer, Icon::ErrorOutline, &m_error).revealedWhen([this] { return !m_error.isEmpty(); }),
        when([this] { return m_history && !m_preview; }, [this] { return card(images()); }),
        when([this] { return m_history.has_value(); }, [this] { return revisions(); }),
        when([this] { return m_preview.has_value(); }, [this] { return previewCard(); }),
        m_write.status(),
        text(u"Stäng vyn och läs om lagret innan du fortsätter."_s)
            .medium()
            .visibleWhen([this] { return m_write.wasSent(); })
            .revealedWhen([this] { return !m_write.isBusy(); }),
    })));
    // A history that could not be read is read again once the shell has found the server again.
    reloadWhenChanged(
        *this, [] { return serverReturns(); },
        [this] { return !m_history && !m_error.isEmpty() ? start() : m_thumbnail.fetchAgainIfFailed(); });
}

View InventoryIdentityHistoryScreen::images()
{
    const QList<Id> ids = m_history->imageIds();
    if (ids.isEmpty())
        return text(u"Inga befintliga komponentbilder."_s).muted();
    const auto button = [this](Id id) {
        return textButton(u"Visa aktuell bild "_s + intText(id), Icon::ZoomIn, [=, this] { return showImage(id); });
    };
    const View photo = panel(m_thumbnail.fitted(200))
                           .named(u"Aktuell komponentbild"_s)
                           .onTap([this, id = ids.first()] { return showImage(id); })
                           .width(266);
    return row({photo, forEach(wrap(), ids, button).grow()})
        .gap(16)
        .alignItems(Qt::AlignTop)
        .stackBelow(520)
        .disabledWhen([this] { return m_write.isBusy(); });
}

View InventoryIdentityHistoryScreen::revisions()
{
    const QList<IdentityRevision> all = m_history->revisions();
    if (all.isEmpty())
        return card(emptyState(Icon::History, u"Ingen verifierad korrigeringshistorik för lagerposten."_s));
    const View undo =
        outlinedButton(u"Förhandsgranska ångring av senaste korrigering"_s, Icon::Undo, [this] { return prepare(); })
            .busyWhile(m_loading)
            .hiddenWhen([this] { return m_preview.has_value(); });
    return column({forEach(all, revisionCard), onlyIf(!all.first().isUndo(), undo)}).gap(12);
}

View InventoryIdentityHistoryScreen::previewCard()
{
    const View blocked =
        banner(Tone::WarningContainer, Icon::Block, u"Ångring är spärrad: "_s + m_preview->blockers().join(u", "));
    return card(column().gap(12).of({
        heading(u"Förhandsgranskning av ångring"_s),
        images(),
        m_preview->isEligible() ? undoForm() : blocked,
    }));
}

View InventoryIdentityHistoryScreen::undoForm()
{
    const Views consent{
        textField(u"Motivering"_s, m_consent.reason).maxLength(IdentityConsent::maxReasonLength),
        checkbox(u"Jag har granskat värdena och vill återställa dem."_s, m_consent.changeConfirmed),
        checkbox(u"Jag har kontrollerat väntande offline- och sparjournaler på samtliga berörda klienter."_s,
            m_consent.queuesChecked),
        filledButton(u"Ångra tekniska värden"_s, Icon::Undo, [this] { return save(); })
            .align(Qt::AlignRight)
            .enabledWhen([this] { return m_consent.isComplete(); }),
    };
    return column().gap(12).of({
        text(u"Antal: "_s + m_preview->quantityText() + u" · Plats: "_s + m_preview->locationText()),
        banner(Tone::WarningContainer, Icon::WarningAmber,
            u"Tidigare värden kan vara felaktiga. Den individuella identiteten behålls."_s),
        comparison(u"Aktuellt"_s, m_preview->current(), u"Återställs"_s, m_preview->restored()),
        caption(u"Verifierad pinout, datablad, köplänk och uppskattat nypris återställs inte."_s),
        column(consent).enabledWhen([this] { return m_write.isOpen(); }),
    });
}

Task<> InventoryIdentityHistoryScreen::start()
{
    const auto loading = m_loading.hold();
    m_error.clear();
    try {
        const Json reply = co_await m_operations.loadHistory();
        m_history.emplace(InventoryIdentityHistory::history(reply, m_operations.lotId, m_operations.componentId));
        if (const QList<Id> ids = m_history->imageIds(); !ids.isEmpty() && isShown())
            run(m_thumbnail.fetch(m_operations.images.thumbnail, ids.first()));
    } catch (const Error& error) {
        m_error = u"Historiken kunde inte verifieras: "_s + error.message();
    }
}

Task<> InventoryIdentityHistoryScreen::showImage(Id id)
{
    return showLotPhoto(
        *this, u"Aktuell komponentbild %1 – zooma för att läsa märkning"_s.arg(id), m_operations.images.file, id);
}

Task<> InventoryIdentityHistoryScreen::prepare()
{
    const auto loading = m_loading.hold();
    m_error.clear();
    try {
        const Json reply = co_await m_operations.previewUndo(*m_history);
        m_preview.emplace(InventoryIdentityHistory::preview(reply, *m_history));
    } catch (const Error& error) {
        m_error = u"Ångring kan inte förhandsgranskas. Stäng och läs om lagerposten.\n"_s + error.message();
    }
}

Task<> InventoryIdentityHistoryScreen::save()
{
    const Question question{
        .title = u"Återställ tidigare tekniska värden?"_s,
        .message = u"De tidigare värdena kan vara felaktiga. Komponent-ID och lagerpost-ID behålls. Datablad, köplänk, "
                   "uppskattat nypris och verifierad pinout återställs inte. Servern skapar en backup. Ingen "
                   "återkoppling till en tidigare delad identitet sker."_s,
        .accept = u"Bekräfta ångring"_s,
        .dismissible = false,
    };
    return m_write.run(*this,
        {.question = question,
            .send = [this] { return send(); },
            .unknownOutcome = u"Ångringen är inte bekräftad. Utfallet kan vara okänt. Stäng och läs om lagret; "
                              "skicka inte om den gamla begäran."_s,
            .showsCause = true});
}

Task<QString> InventoryIdentityHistoryScreen::send()
{
    // Before the request: the opener must read the lot again even if no answer comes.
    setResult(true);
    const Json reply = co_await m_operations.applyUndo(*m_history, *m_preview, m_consent);
    const IdentityRevision undo(InventoryIdentityHistory::result(reply, *m_preview));
    co_return u"Ångringen kvitterades i revision %1. Läs om lagerposten."_s.arg(undo.number());
}

} // namespace dizur
