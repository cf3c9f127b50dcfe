/*
 * Runs the dialogs for automatic synchronisation, disk reserve, sync history and the download of a
 * group. The two that save let their controls edit local variables and write to the settings after
 * the user accepts, so a cancelled dialog leaves the stored values alone. After a save they report
 * through the library's status line. The other two show or ask, and store nothing.
 */
#include "screens/documents/document_sync_dialogs.h"

#include "core/lists.h"
#include "models/documents/document_types.h"
#include "services/documents/document_sync_history.h"
#include "services/documents/document_sync_preferences.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/membership.h"

namespace dizur {
namespace {

// The boxes work on the caller's set directly, so it must outlive the view. In editSyncPreferences
// it lives in the coroutine until the dialog has been answered.
View categoryBoxes(std::set<QString>& chosen)
{
    Views boxes;
    for (const Choice& type : documentTypes())
        boxes.push_back(checkbox(type.label, membership(chosen, type.key)).dense());
    return column(boxes).gap(0).padding({24, 0, 0, 0});
}

View sizeLines(const DocumentStorageReport& report)
{
    // Bytes are divided by 1024 * 1024 and shown with two decimals, so 5242880 bytes become 5 MiB.
    // A size that is not known is written as "Okänt" and not as zero, which would look like an
    // empty store.
    const auto line = [](const QString& label, std::optional<qint64> bytes) {
        return text(label + u": "_s + (bytes ? fixedText(double(*bytes) / (1024 * 1024), 2) + u" MiB"_s : u"Okänt"_s));
    };
    return column().gap(4).of({
        line(u"Original-PDF"_s, report.pdf),
        line(u"Sidtext och OCR"_s, report.text),
        line(u"Metadata och revisioner"_s, report.metadata),
        line(u"Reservkopior"_s, report.backup),
        line(u"Övrigt och temporärfiler"_s, report.other),
        line(u"Totalt"_s, report.total()).bold(),
        line(u"Ledigt diskutrymme"_s, report.free),
    });
}

// A stored reserve that cannot be read must not keep the storage dialog from opening. The default
// is shown in its place, and is written to the settings if the user accepts it.
int reserveOrDefault(const AppSettings& settings)
{
    try {
        return DocumentSyncPreferences::loadReserveMiB(settings);
    } catch (const Error&) {
        return DocumentSyncPreferences::defaultReserveMiB;
    }
}

// Given in the user's local time; an absent time gets a text of its own.
QString timeText(std::optional<Timestamp> time)
{
    return time ? time->toLocal().format(u"yyyy-MM-dd HH:mm:ss") : u"Ingen registrerad"_s;
}

// There is no default case, so a compiler can warn when a state is added without a label. The
// return after the switch covers a value outside the enum. Running is worded as an attempt without
// a saved final report, since a stored report cannot show that the work is still going on.
QString stateLabel(DocumentSyncState state)
{
    switch (state) {
    case DocumentSyncState::Running: return u"Påbörjad – ingen slutrapport sparad"_s;
    case DocumentSyncState::Complete: return u"Fullständig"_s;
    case DocumentSyncState::Partial: return u"Ofullständig"_s;
    case DocumentSyncState::Cancelled: return u"Avbruten"_s;
    case DocumentSyncState::Stopped: return u"Stoppad"_s;
    }
    return u"Okänd"_s;
}

// Counts what was fetched beside what failed or is missing, so that a partial run shows where it
// fell short.
View reportLines(const DocumentSyncReport& report)
{
    const DocumentSyncCounts& counts = report.counts;
    return column().gap(4).of({
        text(u"Senaste försök: "_s + timeText(report.started)),
        text(u"Status: "_s + stateLabel(report.state)),
        text(u"PDF verifierade: "_s + intText(counts.pdf) + u"; fel: "_s + intText(counts.failed)),
        text(u"Sidtext: "_s + intText(counts.text) + u"; saknas/fel: "_s + intText(counts.missingText)),
        text(u"Revisioner: "_s + intText(counts.revisions) + u"; saknas/fel: "_s + intText(counts.missingRevisions)),
    });
}

} // namespace

Task<> editSyncPreferences(Surface* screen, LibraryContext library)
{
    const DocumentSyncPreferences saved = DocumentSyncPreferences::load(library.settings);
    // Working copies that the controls and canAccept refer to. They stay alive in the coroutine
    // while the dialog is open.
    bool enabled = saved.enabled();
    bool all = saved.all();
    std::set<QString> categories = saved.categories();
    // Switching synchronisation off disables the choices below it, and choosing the whole library
    // hides the category boxes. Neither clears the set, so ticked categories come back when the
    // user changes their mind before saving.
    const View choices = column().gap(0).of({
        switchRow(u"Håll dokumentbiblioteket uppdaterat"_s, enabled),
        column().gap(0).enabledWhen(&enabled).of({
            radioGroup(all, {{true, u"Hela biblioteket"_s}, {false, u"Utvalda kategorier"_s}}),
            view(categoryBoxes(categories)).hiddenWhen(&all),
        }),
    });
    const bool accepted = co_await ask(*screen,
        {.title = u"Synkroniseringsval offline"_s,
            .message =
                u"När valet är påslaget hämtas dokumenten automatiskt, högst var 15:e minut, medan Dizur är igång och servern svarar."_s,
            .content = choices,
            .accept = u"Spara val"_s,
            .canAccept = [&] { return DocumentSyncPreferences::isValid(enabled, all, categories); },
            .width = 488});
    if (!accepted)
        co_return;
    // All three values are saved together, also those whose controls are disabled or hidden at the
    // time. The library's isCurrent goes along, since the dialog may have stood open for a long
    // while.
    DocumentSyncPreferences(enabled, all, categories).save(library.settings, library.isCurrent);
    library.setStatus(u"Synkroniseringsval sparade. "_s
        + (enabled ? u"Automatisk synkronisering körs högst var 15:e minut."_s
                   : u"Automatisk synkronisering är avstängd."_s));
}

Task<> editDocumentStorage(Surface* screen, LibraryContext library)
{
    // Measured once, before the dialog opens, so the sizes do not follow a download that runs
    // meanwhile.
    const DocumentStorageReport report = co_await library.cache.storageReport();
    int reserve = reserveOrDefault(library.settings);
    const auto choices = mapped(DocumentSyncPreferences::reserveChoicesMiB,
        [](int choice) { return Option<int>{choice, intText(choice) + u" MiB"_s}; });
    const View content = column().gap(16).of({
        sizeLines(report),
        dropdown(u"Minsta diskreserv"_s, reserve, choices),
        caption(u"Uppmätta filstorlekar för detta konto, inte verifierad dokumenttäckning."_s),
    });
    if (!co_await ask(
            *screen, {.title = u"Dokumentbibliotekets lagring"_s, .content = content, .accept = u"Spara diskreserv"_s}))
        co_return;
    DocumentSyncPreferences::saveReserveMiB(library.settings, reserve, library.isCurrent);
    library.setStatus(u"Diskreserv sparad: "_s + intText(reserve) + u" MiB."_s);
}

Task<> showSyncHistory(Surface* screen, AppSettings settings)
{
    // The last success is a field of its own in the report, beside the latest attempt. Without a
    // report the dialog still opens: the first line says that no time is registered, and the
    // report lines give way to an empty view.
    const std::optional<DocumentSyncReport> report = DocumentSyncHistory::load(settings);
    const View content = column().gap(12).of({
        text(u"Senaste helt lyckade: "_s + timeText(report ? report->lastSuccess : std::nullopt)).medium(),
        report ? reportLines(*report) : View(),
        caption(u"Avser senaste sparade genomgång, inte en aktuell kontroll av hela biblioteket."_s),
    });
    co_await ask(
        *screen, {.title = u"Synkroniseringshistorik"_s, .content = content, .accept = {}, .cancel = u"Stäng"_s});
}

Task<bool> confirmGroupDownload(Surface* screen, QString type)
{
    // The scope is set into the middle of the question, so the text for the whole library starts
    // with a small letter.
    const QString scope = type.isEmpty() ? u"hela dokumentbiblioteket"_s : documentTypeLabel(type);
    return confirm(*screen, u"Hämta "_s + scope + u" offline?"_s,
        u"Alla serverns dokumentsidor genomsöks, oavsett textsökning. Filer hämtas en i taget. Kontrollera ledigt diskutrymme först. Redan verifierade PDF-filer och sparad sidtext återanvänds. Sidtext hämtas efter varje PDF; saknad eller misslyckad sidtext redovisas separat."_s,
        u"Hämta"_s);
}

} // namespace dizur
