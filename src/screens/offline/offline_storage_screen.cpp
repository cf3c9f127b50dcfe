/*
 * Lets the user see and move the offline library, and choose and download the stock copy for this
 * computer. A reload reads the library status, the stock settings and a summary of the copy into
 * fields, which the views read through lambdas. Moves and downloads ask first, hold a busy flag
 * while they run, and end with a reload if the screen is still shown. Tickets keep an older reload
 * from overwriting a newer one. Errors from the library and from the stock copy are kept in
 * separate fields, so one does not hide the other.
 */
#include "screens/offline/offline_storage_screen.h"

#include "core/files.h"
#include "platform/pickers.h"
#include "services/api/api_service.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

QString formatBytes(std::optional<qint64> bytes)
{
    constexpr double kilo = 1024;
    // An absent size means it could not be read, which is kept apart from a real zero, shown as "0
    // B".
    if (!bytes)
        return u"Kan inte läsas"_s;
    const auto size = double(*bytes);
    // The largest unit is tested first, as a size in GB would also pass the test for MB. Units
    // step by 1024: 1023 stays in bytes, 2048 becomes "2 kB", and 1572864 is one and a half MB,
    // with one decimal.
    if (size >= kilo * kilo * kilo)
        return fixedText(size / (kilo * kilo * kilo), 1) + u" GB"_s;
    if (size >= kilo * kilo)
        return fixedText(size / (kilo * kilo), 1) + u" MB"_s;
    return size < kilo ? intText(*bytes) + u" B"_s : fixedText(size / kilo, 0) + u" kB"_s;
}

QString downloadMessage(const InventorySyncResult& result)
{
    const QString counts = u"Lagerläskopia hämtad: %1 artiklar, %2 nya bilder, %3 återanvända."_s.arg(
        intText(result.items), intText(result.imagesDownloaded), intText(result.imagesReused));
    // Only the pictures count as picture failures; the note names them and the datasheets that failed.
    const QString imageFailures =
        result.imageFailures > 0 ? intText(result.imageFailures) + u" bildfel – se varningen."_s : QString();
    // Blank parts are dropped, so a download without failures gives just the counts.
    return joinNonEmpty({counts, imageFailures, shortfallNote(result), setAsideNote(result)}, u" ");
}

View diskLine(bool available)
{
    return row({
        icon(available ? Icon::CheckCircle : Icon::Error).size(20).color(available ? Tone::Success : Tone::Error),
        text(available ? u"Disken är tillgänglig"_s
                       : u"Disken saknas eller kan inte nås – ingen annan disk väljs automatiskt."_s),
    });
}

View protectionCard()
{
    return titledCard(u"Skydd för osynkroniserat arbete"_s,
        {
            text(
                u"Journalanteckningarnas synkroniseringskö och befintliga SQLite-läskopior för projekt flyttas INTE. De ligger kvar på datorns interna programdatadisk. Även projektens kretskorts-/diagnostikdata behåller sina nuvarande lagringsplatser."_s)
                .muted(),
            text(
                u"En extern disk som kopplas bort kan göra nedladdade mediefiler otillgängliga tills disken ansluts igen. Dizur får inte tyst börja använda en annan plats."_s)
                .muted(),
        });
}

} // namespace

// m_inventory is built from the member because the parameter has already been moved from. This
// needs m_settings to be declared before m_inventory, since members are initialised in order of
// declaration.
OfflineStorageScreen::OfflineStorageScreen(AppSettings settings)
    : m_settings(std::move(settings)), m_inventory(m_settings)
{
    setTitle(u"Offlinelagring"_s);
    // The loading view and the content share m_loading with opposite tests, so they swap without
    // being rebuilt. The content keeps its widgets through a reload.
    setBody(stack({
        loadingState().visibleWhen(m_loading),
        scrollable().contentWidth(820).hiddenWhen(m_loading).of(column().gap(12).of({
            listRow(u"Kunde inte läsa lagringsplatsen"_s)
                .leading(icon(Icon::Error).color(Tone::Error))
                .subtitle(&m_error)
                .asCard()
                .hiddenWhen([this] { return m_error.isEmpty(); }),
            view(libraryCard()).visibleWhen([this] { return m_status; }),
            stockCard(),
            protectionCard(),
        })),
    }));
}

// The lambdas in this card dereference m_status without testing it, so the constructor shows the
// card only once a status exists. A new use of the card needs the same condition.
View OfflineStorageScreen::libraryCard()
{
    return titledCard(u"Offlinebibliotek för stora filer"_s,
        {
            text(
                u"Projektbilder och arbetsjournalens bildbilagor kan nu förberedas för offline läsning via projektens ”Gör tillgängligt offline” eller projektlistans ”Förbered offline”. Offlinekopior av lagerartiklar och deras bilder hanteras separat nedan. Video och andra dokument stöds ännu inte offline."_s)
                .muted(),
            column().gap(2).of({caption(u"Aktuell lagringsplats"_s),
                text([this] { return m_status->rootPath; }).medium().selectable()}),
            rebuildOn([this] { return m_status->diskAvailable; }, diskLine),
            divider(),
            text([this] {
                return u"Offlinebibliotek: %1 (%2 filer)"_s.arg(
                    formatBytes(m_status->totalBytes), intText(m_status->fileCount));
            }),
            text([this] { return u"Ledigt på vald disk: "_s + formatBytes(m_status->freeBytes); }),
            wrap().disabledWhen(m_moving).of({
                filledButton(u"Välj annan disk/mapp"_s, Icon::FolderOpen, [this] { return chooseLocation(); }),
                outlinedButton(
                    u"Återgå till intern disk"_s, Icon::Restore, [this] { return confirmAndMove(std::nullopt); })
                    .hiddenWhen([this] { return m_status->isDefault; }),
                outlinedButton(u"Uppdatera status"_s, Icon::Refresh, [this] { return reload(); }),
            }),
            column({progressBar(), text(u"Kopierar och verifierar offlinebiblioteket…"_s)}).visibleWhen(m_moving),
        });
}

View OfflineStorageScreen::stockCard()
{
    // The switch governs the column below it, which stays out of sight while offline stock is off.
    // The last caption covers the remaining case: switched off, but with an earlier copy still
    // there. The download button tests m_status before it reads diskAvailable, since this card is
    // shown even when no status could be read.
    return titledCard(u"Lager och inventering offline"_s,
        {
            text(
                u"Valfritt per dator. Komponenter, Verktyg, Förbrukning och Material sparas i en EGEN delmapp i vald offlinelagring. Projektbiblioteket kan användas utan att lageroffline aktiveras."_s)
                .muted(),
            serverOnly(m_settings.isServer(),
                switchRow(u"Aktivera lageroffline på denna dator"_s,
                    bound([this] { return m_enabled; }, [this](bool on) { toggleInventory(on); }))
                    .subtitle(u"Avstängt som standard. Inget laddas ner automatiskt."_s)
                    .padding({0, 4})
                    .disabledWhen(m_downloading)),
            column()
                .visibleWhen(&m_enabled)
                .of({
                    text(u"Välj lagerdelar:"_s).medium(),
                    sectionChoice(),
                    caption(
                        u"Lagringsstruktur: accounts / aktuellt konto / inventory / bilder / [lagerdel]. Projektbilder lagras separat under projects."_s),
                    divider(),
                    copyFacts(),
                    errorLine([this] { return m_stockError.isEmpty() ? QString() : u"Lagerfel: "_s + m_stockError; }),
                    filledButton([this] { return m_copy ? u"Uppdatera lagerkopia"_s : u"Hämta lager offline"_s; },
                        Icon::Download, [this] { return downloadInventory(); })
                        .enabledWhen([this] { return !m_downloading && m_status && m_status->diskAvailable; }),
                    column({progressBar(), text([this] { return orElse(m_progress, u"Hämtar..."_s); })})
                        .visibleWhen(m_downloading),
                    caption(
                        u"Endast läsning offline. Senast sparat saldo visas med synktid; inga uttag eller ändringar görs utan server."_s),
                }),
            caption(u"Tidigare nedladdade lagerfiler behålls, men används inte när lageroffline är avstängt."_s)
                .visibleWhen([this] { return !m_enabled && m_copy; }),
        });
}

View OfflineStorageScreen::sectionChoice()
{
    Views boxes;
    for (const StockSection section : stockSections) {
        // The box takes its state from m_sections and not from the click. When toggleSection turns
        // a change down, the set is unchanged and the box still counts as chosen.
        const auto isChosen = [this, section] { return m_sections.contains(section); };
        const auto choose = [this, section](bool on) { toggleSection(section, on); };
        boxes.push_back(checkbox(sectionLabel(section), bound(isChosen, choose)).padding({0, 4}));
    }
    return grid(140, boxes).gap(0).disabledWhen(m_downloading);
}

View OfflineStorageScreen::copyFacts()
{
    // Without a copy an empty summary stands in, so the lines below need no test of their own: the
    // date reads "aldrig" and the counts are 0.
    const auto copy = [this] { return m_copy.value_or(CopySummary()); };
    Views lines = {text([copy] {
        const auto time = copy().syncedAt;
        return u"Senast hämtad: "_s + (time ? time->localMinuteText() : u"aldrig"_s);
    }).medium()};
    // A line is made for every section and shown by the current choice, so ticking a box reveals
    // its count without rebuilding the card.
    for (const StockSection section : stockSections) {
        const auto count = [=] {
            return u"%1: %2 poster i läskopian"_s.arg(sectionLabel(section), intText(copy().rows.value(section)));
        };
        lines.push_back(text(count).visibleWhen([this, section] { return m_sections.contains(section); }));
    }
    lines.push_back(text([copy] { return u"Lagerplatser: "_s + intText(copy().locations); }));
    // Both the texts and the total are passed on, because the count of warnings is a field of its
    // own and need not equal the number of texts.
    const auto warning = [copy] {
        return u"Varning: "_s + intText(copy().warnings)
            + u" bildhämtningar misslyckades. Prova Uppdatera lagerkopia igen när servern är tillgänglig. Senast: "_s
            + sentence(namedWarnings(copy().warningTexts, copy().warnings));
    };
    lines.push_back(errorLine(warning).visibleWhen([copy] { return copy().warnings > 0; }));
    return column(lines).gap(2);
}

Task<> OfflineStorageScreen::reload()
{
    const auto loading = m_loading.hold();
    // Reloads can overlap, from the refresh button and the end of a move for instance. Each takes
    // a ticket and checks it after every wait: if reload 2 starts while reload 1 awaits the
    // status, reload 1 returns without touching the fields.
    const int ticket = m_reloads.next();
    m_error.clear();
    try {
        const OfflineLibraryStatus status = co_await OfflineLibraryStorage::status();
        if (!m_reloads.isCurrent(ticket))
            co_return;
        // Both settings are read before m_enabled and m_status are assigned. If either read
        // throws, the old status stays on screen beside the error.
        const bool enabled = m_inventory.isEnabled();
        m_sections = m_inventory.selectedSections();
        m_enabled = enabled;
        m_status = status;
        // Cleared before the copy is read, as readCopy may set it again; clearing it afterwards
        // would wipe out a fresh error.
        m_stockError.clear();
        // With the disk away no read is attempted, and the summary becomes empty instead of
        // keeping figures from a copy that cannot be reached.
        const std::optional<CopySummary> copy = status.diskAvailable ? co_await readCopy(ticket) : std::nullopt;
        if (m_reloads.isCurrent(ticket))
            m_copy = copy;
    } catch (const Error& error) {
        // A failure in an outdated reload is dropped, so it cannot put an error over a newer
        // result.
        if (m_reloads.isCurrent(ticket))
            m_error = error.text();
    }
}

// Handles its own errors, so an unreadable stock copy ends up in m_stockError and the rest of the
// reload still completes. An absent copy and a failed read both give nothing; the error text tells
// them apart.
Task<std::optional<OfflineStorageScreen::CopySummary>> OfflineStorageScreen::readCopy(int ticket)
{
    try {
        auto read = co_await m_inventory.read();
        if (!read)
            co_return std::nullopt;
        // The lambda may borrow read by reference because this coroutine stays suspended, with its
        // locals alive, until the work is done. What comes back is dates, counts and warning
        // texts, so the screen does not hold on to the rows.
        co_return co_await inBackground([&] {
            const OfflineInventorySnapshot snapshot = *std::exchange(read, {}); // freed here, off the UI thread
            CopySummary summary{
                snapshot.syncedAt(), {}, snapshot.locations().size(), snapshot.warningCount(), snapshot.warnings()};
            for (const StockSection section : stockSections)
                summary.rows.insert(section, snapshot.rows(section).size());
            return summary;
        });
    } catch (const Error& error) {
        if (m_reloads.isCurrent(ticket))
            m_stockError = error.text();
        co_return std::nullopt;
    }
}

void OfflineStorageScreen::toggleInventory(bool on)
{
    try {
        // The setting is stored first and the field follows. If storing throws, m_enabled keeps
        // its value and the switch still reflects what is saved.
        m_inventory.setEnabled(on);
        m_enabled = on;
    } catch (const Error& error) {
        tell(u"Kunde inte ändra lageroffline: "_s + error.text());
    }
}

void OfflineStorageScreen::toggleSection(StockSection section, bool selected)
{
    // Works on a copy, so a choice that is refused or cannot be saved leaves m_sections as it was.
    // With only components chosen, unticking them gives an empty set: the user is told, and
    // nothing is stored.
    StockSections sections = m_sections;
    if (selected)
        sections.insert(section);
    else
        sections.erase(section);
    if (sections.empty())
        return tell(u"Minst en lagerdel måste vara vald. Stäng av lageroffline helt vid behov."_s);
    try {
        m_inventory.setSelectedSections(sections);
        m_sections = sections;
    } catch (const Error& error) {
        tell(u"Kunde inte spara urval: "_s + error.text());
    }
}

Task<> OfflineStorageScreen::downloadInventory()
{
    // The button can be pressed with no section loaded, and then there is nothing to fetch. Local
    // mode has no server to fetch from.
    if (m_sections.empty() || !m_settings.isServer())
        co_return;
    if (!co_await confirm(*this, u"Hämta lager till offlinebiblioteket?"_s,
            u"Lagerposter, lagerplatser och artikelbilder i valda lagerdelar hämtas till denna dator. Många stora bilder kan ta tid och kräva betydande diskutrymme. Befintlig projektcache och journalens synkroniseringskö påverkas inte. Lagersaldon är skrivskyddade offline och kan vara inaktuella."_s,
            u"Hämta nu"_s))
        co_return;
    // Held only after the user has agreed, so the progress bar and the disabled controls do not
    // appear behind the question.
    const auto downloading = m_downloading.hold();
    m_progress = u"Kontrollerar server och disk..."_s;
    m_stockError.clear();
    const auto report = [this](const QString& phase, qint64 done, qint64 total) {
        // A phase without a known total shows its name alone. With a total, a phase "Bilder" at 3
        // of 12 becomes "Bilder (3/12)".
        m_progress = total < 1 ? phase : u"%1 (%2/%3)"_s.arg(phase, intText(done), intText(total));
        stateChanged();
    };
    try {
        tell(downloadMessage(co_await m_inventory.prepare(ApiService(m_settings), m_sections, {.progress = report})));
    } catch (const Error& error) {
        // Returns without a reload, because reload clears m_stockError and would remove the
        // message just set.
        m_stockError = error.text();
        co_return;
    }
    // The download can outlast the screen being shown, and then there is no need to read the new
    // copy for it.
    if (isShown())
        co_await reload();
}

Task<> OfflineStorageScreen::chooseLocation()
{
    std::optional<QString> folder;
    try {
        folder = co_await Pickers::get().pickFolder(u"Välj disk/mapp för Tryvos offlinebibliotek"_s);
    } catch (const Error& error) {
        tell(u"Kunde inte välja mapp: "_s + error.text());
    }
    // An empty choice, from a cancelled or failed picker, must stop here. confirmAndMove takes an
    // empty folder to mean the default location, so passing it on would offer a move the user did
    // not ask for.
    if (folder)
        co_await confirmAndMove(folder);
}

// A folder means a move into it; none means back to the default root. Nothing is moved until the
// user accepts the question that names the new place.
Task<> OfflineStorageScreen::confirmAndMove(std::optional<QString> folder)
{
    const QString defaultRoot = OfflineLibraryStorage::defaultRoot();
    // The library goes into a subfolder named after the last part of the default root, not
    // straight into the chosen folder. If that part were "offline", picking /media/disk would show
    // /media/disk/offline.
    const QStringList paragraphs = {
        u"Ny lagringsplats:\n"_s + (folder ? joinPath(*folder, baseName(defaultRoot)) : defaultRoot),
        u"Befintliga offlinefiler kopieras och SHA-256-verifieras innan den nya platsen aktiveras."_s,
        u"Osynkroniserade journalanteckningar och befintlig projektcache ligger kvar säkert på den interna disken."_s,
        u"Avbryt inte Dizur under en pågående flytt."_s};
    if (!co_await ask(*this,
            {.title = u"Flytta offlinebiblioteket?"_s,
                .content = text(paragraphs.join(u"\n\n"_s)).selectable(),
                .accept = u"Flytta säkert"_s}))
        co_return;
    const auto moving = m_moving.hold();
    try {
        // Only the chosen branch of the conditional is evaluated, so one move is started, and it
        // is awaited whichever it is.
        const OfflineMoveResult result =
            co_await (folder ? OfflineLibraryStorage::moveToFolder(*folder) : OfflineLibraryStorage::restoreDefault());
        const QString verified = u"Lagringsplatsen är uppdaterad. Verifierade %1 filer (%2)."_s.arg(
            intText(result.copiedFiles), formatBytes(result.copiedBytes));
        // A move can succeed and still carry a note, which is put on a line of its own under the
        // verified counts.
        tell(joinNonEmpty({verified, result.note.value_or(QString())}, u"\n"));
    } catch (const Error& error) {
        // After a failed move the fields are left alone and no reload follows; the status on
        // screen is the one from before the attempt.
        co_return tell(u"Flytten avbröts: "_s + error.text());
    }
    if (isShown())
        co_await reload();
}

} // namespace dizur
