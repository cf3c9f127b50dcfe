/*
 * Builds the BOM page around one BomModel, in which the list, the stock and the results live; the
 * page keeps no state of its own. Texts, conditions and rows are functions that read the model, so
 * they follow it as it changes. Presses go the other way: they start a task of the model, or a
 * dialog that is handed the model. Input, warnings and figures form the header of a list with a
 * card for each checked line.
 */
#include "screens/bom/bom_screen.h"

#include "core/text.h"
#include "platform/clipboard.h"
#include "screens/bom/bom_dialogs.h"
#include "screens/bom/requirement_card.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

// The figures shown as chips. Partial lines and lines with only candidates share one: 4 complete,
// 2 partial, 1 with candidates only and 3 missing give 10, 4, 3 and 3.
QStringList summaryTexts(const BomModel& model)
{
    using Status = RequirementStock::Status;
    // Refers into the model's allocation, which the next finished check replaces, so it must not
    // be kept beyond this call.
    const BomResult& result = model.result();
    QStringList texts{
        intText(result.lines.size()) + u" BOM-rader"_s,
        intText(result.count(Status::Complete)) + u" kompletta"_s,
        intText(result.count(Status::Partial) + result.count(Status::CandidatesOnly)) + u" kandidater/delvis"_s,
        intText(result.count(Status::Missing)) + u" saknas helt"_s,
        u"Känd BOM-kostnad "_s + bomCostText(result.knownCost()),
    };
    // The known cost leaves these pieces out, so their number has to stand beside it.
    if (result.qtyWithoutCost() > 0)
        texts.append(intText(result.qtyWithoutCost()) + u" st utan känd kostnad"_s);
    // Counts reservation records, not pieces.
    if (model.reservationCount() > 0)
        texts.append(intText(model.reservationCount()) + u" reservationer"_s);
    return texts;
}

} // namespace

// The model keeps a reference to this page as its task owner, and the functions below capture
// `this`, so the page has to stay where it was built.
BomScreen::BomScreen(const AppSettings& settings, std::optional<Id> projectId) : m_model(*this, settings, projectId)
{
    // A list without a title shows "BOM" alone, without the separator.
    setTitle([this] { return joinNonEmpty({u"BOM"_s, trim(m_model.title)}, u" · "); });
    // Each of these can replace the list or the stock, so they wait while a save, a reservation, a
    // release or an opening runs. Saved BOMs exist only in server mode.
    setActions({
        iconButton(Icon::NoteAdd, u"Ny BOM"_s, [this] { return newBom(*this, m_model); }).disabledWhen(m_model.busy()),
        iconButton(Icon::FolderOpen, u"Öppna sparad BOM"_s, [this] { return openSavedBom(*this, m_model); })
            .visibleWhen(m_model.isServer())
            .disabledWhen(m_model.busy()),
        iconButton(Icon::Refresh, u"Uppdatera lager"_s, [this] { return m_model.load(); }).disabledWhen(m_model.busy()),
    });

    // Loading goes before failure, and the list shows only when neither holds. What was typed
    // survives a reload, since the text is in the model and not in the hidden view.
    const Condition loading = [this] { return m_model.isLoading(); };
    const Condition failed = [this] { return !m_model.error().isEmpty(); };
    setBody(stack({
        loadingState().visibleWhen(loading),
        errorState([this] { return m_model.error(); }).hiddenWhen(loading).visibleWhen(failed),
        view(checkList()).hiddenWhen(loading).hiddenWhen(failed),
    }));
    // Only a failed load counts here; reservations that could not be read have a banner of their
    // own.
    showsServerReadings([this] { return m_model.error().isEmpty(); });
    // Only what could not be read is read again: the list being checked stays as it is.
    reloadWhenChanged(*this, [] { return serverReturns(); }, [this] { return m_model.readAgain(); });
}

// The input card is in the header, not among the rows, so it is there before anything has been
// checked. The summary and the closing note wait for a result with lines.
View BomScreen::checkList()
{
    const Condition checked = [this] { return hasResult(); };
    const View closingNote =
        caption(u"“Kandidat” räknas aldrig in i säkert lager förrän du bekräftar den. Reservationer ändrar inte "
                "fysiskt lagersaldo; de minskar bara vad andra BOM:ar betraktar som fritt lager."_s)
            .visibleWhen(checked);
    const auto cardOf = [this](const RequirementStock& stock) { return requirementCard(stock, m_model); };
    return virtualList([this] { return m_model.result().lines; }, cardOf)
        .contentWidth(1000)
        .gap(12)
        .header(column({listCard(), reservationsUnread(), view(summary()).visibleWhen(checked)}).gap(16))
        .footer(closingNote);
}

// Typing changes `source` alone. The cards keep showing the text last checked until analyze()
// copies the new one. Clearing during a check is fine: clear() takes a new ticket, and the older
// check then drops its result.
View BomScreen::listCard()
{
    const QString example = u"Exempel:\n"
                            "10 x 10 kΩ motstånd 0805 0.125 W ±1%\n"
                            "20 x 100 nF X7R 0805 50 V\n"
                            "2 x BC547 TO-92 MPN: BC547B"_s;
    // A function, since the first save gives the model an id: from then on the same button updates
    // that BOM instead of creating one.
    const Text saveLabel = [this] { return m_model.isSaved() ? u"Spara ändringar"_s : u"Spara BOM"_s; };
    const View buttons = wrap({
        filledButton(u"Kontrollera mot lagret"_s, Icon::FactCheck, [this] { return m_model.analyze(); })
            .busyWhile(m_model.checking())
            .disabledWhen(m_model.busy()),
        outlinedButton(
            u"Importera TXT / CSV / TSV"_s, Icon::UploadFile, [this] { return importBomFile(*this, m_model); })
            .disabledWhen(m_model.busy()),
        outlinedButton(saveLabel, Icon::Save, [this] { return saveBom(*this, m_model); })
            .visibleWhen(m_model.isServer())
            .disabledWhen(m_model.busy()),
        textButton(u"Rensa"_s, Icon::Clear, [this] { m_model.clear(); }),
    });
    return card(column().gap(12).of({
        heading(u"BOM-kontroll"_s),
        text(u"Klistra in eller importera en komponentlista. Säkra träffar räknas separat från kandidater, så en "
             "osäker komponent ser aldrig ut som garanterat lager."_s)
            .muted(),
        textArea(QString(), m_model.source, 9, 9).hint(example),
        buttons,
    }));
}

// Unread, the BOM's own reservations look like another's. With 100 in a lot and 30 of them held by
// this BOM, only 70 count as free, which the user has to know before trusting the shortage.
View BomScreen::reservationsUnread()
{
    return banner(Tone::WarningContainer, Icon::Info, [this] {
        const QString& failure = m_model.reservationsFailure();
        return failure.isEmpty()
            ? QString()
            : joinSentences(u"BOM:ens reservationer kunde inte läsas, så det den har reserverat räknas som upptaget."_s,
                  sentence(failure));
    });
}

View BomScreen::summary()
{
    const auto texts = [this] { return summaryTexts(m_model); };
    return column({forEach(wrap(), texts, [](const QString& figure) { return chip(figure); }), resultButtons()})
        .gap(12);
}

// Copying and reserving act on the allocation, so they wait for a running check. Releasing does
// not: it sends an empty set, whatever the allocation says. It needs no test for server mode
// either, as only a saved BOM gets reservations.
View BomScreen::resultButtons()
{
    return wrap({
        outlinedButton(u"Kopiera bristlista"_s, Icon::ContentCopy, [this] { return copyShortage(); })
            .disabledWhen(m_model.checking()),
        tonalButton(u"Reservera säkra träffar"_s, Icon::Lock, [this] { return m_model.reserve(); })
            .visibleWhen(m_model.isServer())
            .disabledWhen(m_model.busy())
            .disabledWhen(m_model.checking()),
        textButton(u"Släpp reservationer"_s, Icon::LockOpen, [this] { return m_model.clearReservations(); })
            .visibleWhen([this] { return m_model.reservationCount() > 0; })
            .disabledWhen(m_model.busy()),
    });
}

// Awaits an allocation that is up to date, so a match confirmed just before is part of the copied
// text. If that fails, neither the copy nor the message comes about.
Task<> BomScreen::copyShortage()
{
    Clipboard::get().copyText(co_await m_model.shortageText());
    showMessage(u"Bristlistan är kopierad till urklipp."_s);
}

} // namespace dizur
