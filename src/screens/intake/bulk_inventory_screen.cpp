/*
 * Turns photos or a pasted list into draft rows, lets the user review them, and saves the marked
 * ones to the stock. Both sources replace the rows of m_draft, the cards work on that draft, and
 * m_saver writes it after a confirmation. load() supplies the stock and the locations, under a
 * flag of its own. m_busy covers reading photos, saving and the journal, and disables the controls
 * meanwhile. m_status holds the latest message for the status card.
 */
#include "screens/intake/bulk_inventory_screen.h"

#include "models/stock/bom_requirement.h"
#include "screens/intake/draft_card.h"
#include "screens/intake/intake_photos.h"
#include "screens/intake/online_inventory_journal_review.h"
#include "services/account/settings_service.h"
#include "services/api/api_service.h"
#include "services/api/server_reachability.h"
#include "services/local/workshop_store.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"
#include "widgets/stock/lot_form.h"

namespace dizur {
namespace {

// A reading without the field counts as one with no rows, and both end in the same message. The
// throw comes before the draft is touched, so the existing rows are kept.
JsonList rowsOf(const Json& reading)
{
    const JsonList rows = Json(reading["rows"].orElse(Json::array()).asArray()).objects();
    if (rows.isEmpty())
        throw Error(u"AI:n hittade inga tydliga komponentrader i bilden."_s);
    return rows;
}

/// How many rows were read, and, when there were more than a draft holds, that the rest were left out.
QString readRowsText(qsizetype read, const QString& how, const QString& rest)
{
    // A reading of exactly maxRows gets the plain count. With one row more, the text adds the
    // limit and tells the user to save before taking the rest.
    QString told = intText(read) + u" rader tolkade"_s + how;
    if (read > IntakeDraft::maxRows)
        told += u", men bara de första "_s + intText(IntakeDraft::maxRows) + u" togs med – spara dem och "_s + rest;
    return told + u'.';
}

} // namespace

BulkInventoryScreen::BulkInventoryScreen(AppSettings settings, bool stayOpen)
    : m_settings(std::move(settings)),
      m_stayOpen(stayOpen),
      m_draft(m_settings.isServer()),
      m_saver(*this, m_settings, m_draft, m_status)
{
    setTitle(u"Inventera från lista / låda"_s);
    const auto review = [this] { return reviewSaveJournal(); };
    // The save journal is offered in server mode alone.
    const View journal = iconButton(Icon::ReceiptLong, u"Granska sparjournal"_s, review).disabledWhen(m_busy);
    setActions({onlyIf(m_settings.isServer(), journal), saveButton(u"Spara markerade"_s)});

    const Condition failed = [this] { return m_loadError.has_value(); };
    const auto failure = [this] { return m_loadError.value_or(QString()); };
    // Exactly one of the three is visible. load() clears the old error as it starts, so a retry
    // shows the loading state, and the content is hidden until both loading and failure are over.
    // The draft is kept apart from the views, so hiding them loses no rows.
    setBody(column({
        loadingState().visibleWhen(m_loading),
        errorState(failure, [this] { return load(); }).visibleWhen(failed),
        view(content()).hiddenWhen(m_loading).hiddenWhen(failed),
    }));
    // A stock that could not be read is read again once the shell has found the server again; the rows stay.
    reloadWhenChanged(*this, [] { return serverReturns(); }, [this] { return m_loadError ? load() : ready(); });
}

View BulkInventoryScreen::content()
{
    const DraftCardContext context{*this, m_draft, m_locations, m_busy};
    // The context is copied into the function, because the list builds cards after this method has
    // returned.
    const auto rowCard = [context](const DraftRow& row, qsizetype index) { return draftCard(context, row, index); };
    return virtualList(&m_draft.rows(), rowCard)
        .contentWidth(980)
        .header(column({sources(), statusCard(), reviewHeader()}).gap(12))
        .footer(column({saveButton(u"Spara markerade rader i lagret"_s)}).alignItems(Qt::AlignRight).padding({0, 4}));
}

View BulkInventoryScreen::sources()
{
    // The user's pick goes through chooseDefaultLocation, while load() sets the remembered
    // location through setDefaultLocation. Keep the two apart when changing either.
    const auto location = bound([this] { return m_draft.defaultLocation(); },
        [this](std::optional<Id> chosen) { m_draft.chooseDefaultLocation(chosen); });
    return card().disabledWhen(m_busy).of(column().gap(12).of({
        heading(u"1. Underlag"_s),
        text(u"Fotografera t.ex. etiketten eller innehållslistan på ett sortimentslock. AI:n gör bara ett utkast. Inga "
             "lagerposter sparas förrän du granskat raderna."_s)
            .muted(),
        sourceButtons(),
        photoChips(m_draft.sourceImages, [this](qsizetype index) { m_draft.sourceImages.removeAt(index); }),
        locationPicker(u"Standardplacering för nya rader"_s, location, &m_locations)
            .helper(u"Kan ändras per rad i granskningslistan."_s),
    }));
}

View BulkInventoryScreen::sourceButtons()
{
    // Another name for the draft's own list, not a copy. The callbacks below refer to it after
    // this method has returned, which works because the draft belongs to the screen.
    QStringList& images = m_draft.sourceImages;
    // Shared by the AI button, which needs a photo to read, and the clear button, which has
    // nothing to do without one.
    const Condition hasImages = [&images] { return !images.isEmpty(); };
    return wrap()
        .alignItems(Qt::AlignTop)
        .of({
            // A list photo serves only the AI's reading, so local mode offers none.
            serverOnly(m_settings.isServer(),
                outlinedButton(countedLabel(u"Lägg till listbild"_s, images, IntakeDraft::maxSourceImages),
                    Icon::PhotoCamera, [this] { return addSourceImage(); })
                    .enabledWhen([&images] { return images.size() < IntakeDraft::maxSourceImages; })),
            serverOnly(m_settings.isServer(),
                filledButton(u"Tolka bilder med AI"_s, Icon::AutoAwesome, [this] { return analyzeImages(); })
                    .enabledWhen(hasImages)),
            outlinedButton(u"Klistra in lista"_s, Icon::ContentPaste, [this] { return pasteList(); }),
            textButton(u"Rensa bilder"_s, [&images] { images.clear(); }).visibleWhen(hasImages),
        });
}

View BulkInventoryScreen::statusCard()
{
    // The spinner and the icon take turns in the same place, so the text does not move when work
    // starts or ends.
    const View line = row().gap(12).of({
        spinner(18).visibleWhen(m_busy),
        icon(Icon::InfoOutline).size(18).hiddenWhen(m_busy),
        text(&m_status).selectable().grow(),
    });
    // The error colour goes with a blocked saver, the same condition that disables the save
    // buttons, so the card stands out when saving is refused.
    const auto ground = [this] { return Color(m_saver.isBlocked() ? Tone::ErrorContainer : Tone::SurfaceHigh); };
    return card(line).padding({16, 12}).background(ground).hiddenWhen([this] { return m_status.isEmpty(); });
}

View BulkInventoryScreen::reviewHeader()
{
    const auto rowCount = [this] { return intText(m_draft.rows().size()) + u" rader"_s; };
    // The test is a member function of the row. It is copied into the returned function, since the
    // chip counts again whenever its text is asked for.
    const auto counted = [this](auto test, const QString& what, Icon glyph) {
        return chip([=, this] { return intText(m_draft.count(test)) + what; }, glyph);
    };
    // Makes a visibility condition out of the same test that a chip counts with, so a chip with
    // this condition is hidden at 0 and shown from 1.
    const auto any = [this](auto test) { return [=, this] { return m_draft.count(test) > 0; }; };
    return column()
        .padding({0, 8, 0, 0})
        .visibleWhen([this] { return hasRows(); })
        .disabledWhen(m_busy)
        .of({
            row({
                heading([=] { return u"2. Granska "_s + rowCount(); }).grow(),
                textButton(u"Markera alla"_s, [this] { m_draft.includeAll(true); }),
                textButton(u"Avmarkera alla"_s, [this] { m_draft.includeAll(false); }),
            }),
            wrap({
                chip(rowCount, Icon::FormatListNumbered),
                counted(&ImportDraftRow::isSelected, u" markerade"_s, Icon::Check),
                counted(&ImportDraftRow::hasOpenDuplicate, u" dubblettförslag"_s, Icon::ContentCopy)
                    .visibleWhen(any(&ImportDraftRow::hasOpenDuplicate)),
                counted(&ImportDraftRow::isUncertain, u" bör granskas extra"_s, Icon::WarningAmber)
                    .visibleWhen(any(&ImportDraftRow::isUncertain)),
            }),
            view(duplicateActions()).visibleWhen(any(&ImportDraftRow::hasOpenDuplicate)),
        });
}

View BulkInventoryScreen::duplicateActions()
{
    // The buttons share one path, so the reminder to mark rows first is the same for all three
    // actions.
    const auto button = [this](const QString& label, DuplicateAction action) {
        return outlinedButton(label, [this, action] { applyDuplicateAction(action); });
    };
    // These two mark and unmark the duplicates, unlike the buttons in the header above, which act
    // on the whole draft.
    const View marking = row({
        textButton(u"Markera alla dubbletter"_s, [this] { m_draft.markDuplicates(true); }).dense(),
        textButton(u"Avmarkera"_s, [this] { m_draft.markDuplicates(false); }).dense(),
    });
    const View explanation = caption(u"Separat komponent är standard. Gemensam åtgärd gäller endast markerade rader "
                                     "där den är tillåten. En ändrad identitet eller placering nollställer valet."_s);
    // A new storage place for an existing component is offered in server mode; the other two
    // actions are there in both modes.
    const View actions =
        wrap()
            .alignItems(Qt::AlignTop)
            .of({
                button(u"Lägg till saldo"_s, DuplicateAction::AddBalance),
                serverOnly(m_settings.isServer(), button(u"Skapa ny lagerplats"_s, DuplicateAction::NewLocation)),
                button(u"Skapa separat komponent"_s, DuplicateAction::SeparateComponent),
            });
    return titledCard(u"Masshantera dubbletter"_s, {explanation, actions}, marking);
}

// Used in the title bar and below the rows, so both buttons appear and are refused under the same
// conditions. A blocked saver refuses also when nothing is running.
View BulkInventoryScreen::saveButton(const QString& label)
{
    const auto save = [this] { return saveAll(); };
    const Condition shown = [this] { return hasRows(); };
    const Condition refused = [this] { return m_busy || m_saver.isBlocked(); };
    return filledButton(label, Icon::Save, save).visibleWhen(shown).disabledWhen(refused);
}

Task<> BulkInventoryScreen::load()
{
    const auto loading = m_loading.hold();
    // Loads can overlap. If one holds ticket 4 when another takes ticket 5, the first is outdated
    // and must change neither the draft nor the error.
    const int ticket = m_loads.next();
    m_loadError.reset();
    try {
        const auto store = WorkshopStore::of(m_settings);
        // Both lists are fetched before anything is stored, so a failure in the second does not
        // leave new stock beside old locations.
        const QList<StockLot> stock = co_await store->listInventory();
        const QList<Location> locations = co_await store->listLocations();
        // A newer load, such as the one after a save, knows better.
        if (!m_loads.isCurrent(ticket))
            co_return;
        m_locations = locations;
        const auto last = SettingsService::loadLastInventoryLocation();
        // The remembered location may have been removed since. It becomes the default if it is
        // still in the list; otherwise the draft starts without one.
        const bool exists = std::ranges::find(std::as_const(m_locations), last, &Location::optId) != m_locations.cend();
        m_draft.setStock(stock);
        m_draft.setDefaultLocation(exists ? last : std::nullopt);
    } catch (const Error& error) {
        // An outdated load that fails must not cover the content that a newer one has put in
        // place.
        if (m_loads.isCurrent(ticket))
            m_loadError = error.message();
    }
}

Task<> BulkInventoryScreen::addSourceImage()
{
    // Picking a photo takes time, and other work may have started meanwhile. The photo is then
    // dropped, so the list does not change under a running reading or save.
    if (const auto path = co_await pickIntakePhoto(*this); path && !m_busy)
        m_draft.sourceImages.append(*path);
}

Task<bool> BulkInventoryScreen::mayReplaceRows()
{
    // A new reading takes the place of every row, and of what was changed in them.
    co_return !holdsUnsavedRows() || co_await confirmDiscard(*this);
}

Task<> BulkInventoryScreen::analyzeImages()
{
    // The question comes before the busy flag is taken, so a refusal leaves no trace. The user may
    // also have left the screen while it was open, and then nothing is sent.
    if (!co_await mayReplaceRows() || !isShown())
        co_return;
    const auto busy = m_busy.hold();
    // The former text is kept, to be put back if the reading fails.
    const QString before = std::exchange(m_status, u"AI:n läser listan. Inget sparas innan du godkänner raderna…"_s);
    try {
        // rowsOf is called inside the try, so a reading without rows is handled like a failed
        // request: the old status returns and setRows is not reached.
        const JsonList rows = rowsOf(co_await ApiService(m_settings).stock().parseInventoryList(m_draft.sourceImages));
        m_draft.setRows(rows);
        m_status = joinSentences(
            readRowsText(rows.size(), {}, u"tolka sedan resten av listan"_s), u"Kontrollera allt innan du sparar."_s);
    } catch (const Error&) {
        // The rows stay, and so does what was said about them.
        m_status = before;
        // Passed on to the caller, since the status line no longer says anything about the
        // failure.
        throw;
    }
}

Task<> BulkInventoryScreen::pasteList()
{
    if (!co_await mayReplaceRows() || !isShown())
        co_return;
    // The text area writes into this variable, which stays alive in the coroutine until the dialog
    // has been answered.
    QString list;
    const QString example = u"Exempel:\n20 x 10 Ω motstånd\n10 x 100 nF keramisk 0805 50 V\n5 x BC547 TO-92"_s;
    const bool accepted = co_await ask(*this,
        {
            .title = u"Klistra in lista"_s,
            .content = textArea({}, list, 10, 22).hint(example).autofocus(),
            .accept = u"Tolka"_s,
            .dismissible = false,
            .width = 748,
        });
    // A paste of only blanks does nothing: the rows and what was said of them stay.
    if (!accepted || isBlank(list) || m_busy)
        co_return;
    // Parsed on the device, without the server. Nothing is awaited from here on, so the busy flag
    // need not be held.
    const JsonList rows = parseSimpleInventoryText(list);
    m_draft.setRows(rows);
    m_status = joinSentences(
        readRowsText(rows.size(), u" lokalt"_s, u"klistra sedan in resten"_s), u"Kontrollera fälten före sparning."_s);
}

void BulkInventoryScreen::applyDuplicateAction(DuplicateAction action)
{
    // False from the draft means that the action found no row to work on, which calls for a
    // reminder and not an error.
    if (!m_draft.applyDuplicateAction(action))
        showMessage(u"Markera först de dubblettrader som ska ändras."_s);
}

Task<> BulkInventoryScreen::saveAll()
{
    if (m_busy)
        co_return;
    // Takes the focus away from a field that is still being edited, so that an edit which is
    // committed on losing focus reaches the draft before it is saved.
    setFocus();
    // Covers the confirmation and the reload after it too, so the rows the user approves cannot be
    // edited before they are saved.
    const auto busy = m_busy.hold();
    // The saver writes the summary and decides when to ask; the screen supplies the dialog.
    const auto confirm = [this](const QString& summary) {
        return ask(*this,
            {.title = u"Spara inventeringen?"_s,
                .message = summary,
                .accept = u"Spara"_s,
                .cancel = u"Tillbaka och kontrollera"_s});
    };
    // When this is false, the draft is neither cleared nor reloaded and the screen stays open.
    if (!co_await m_saver.saveAll(confirm))
        co_return;
    // In local mode the whole draft is emptied here. In server mode this method removes nothing,
    // so rows may remain, and they keep the screen open below.
    if (!m_settings.isServer())
        m_draft.clear();
    if (!m_stayOpen && !hasRows())
        co_return finish(true);
    // The reload must come first: duplicates are looked for in the stock it puts into the draft,
    // which would otherwise lack what was just saved.
    co_await load();
    m_draft.refreshDuplicates();
}

Task<> BulkInventoryScreen::reviewSaveJournal()
{
    const auto busy = m_busy.hold();
    // A resumed batch changes the stock that a draft's duplicate choices were made against.
    const bool mayRecover = m_draft.isEmpty();
    try {
        // The journal and the account are both checked before the review opens. A failure in
        // either, or in the review itself, ends in the one message below.
        const auto journal = OnlineInventoryJournal::open(m_settings);
        OnlineInventoryJournalReview::requireOwnAccount(m_settings);
        co_await open<OnlineInventoryJournalReview>(m_settings, journal, mayRecover ? &m_draft : nullptr);
    } catch (const Error&) {
        throw Error(
            u"Sparjournalen kunde inte öppnas eller läsas om. Kontrollera journalen innan nya registreringar."_s);
    }
    // A review that was given no draft could not resume a batch, so there is no new stock to
    // fetch. After one that could, the stock is read again if the screen is still shown.
    if (mayRecover && isShown())
        co_await load();
}

} // namespace dizur
