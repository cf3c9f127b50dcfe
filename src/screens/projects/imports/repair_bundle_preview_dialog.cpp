/*
 * Shows what an imported package contains and lets the user choose which journal entries to import
 * into the target project. The dialog owns the preview, and its cards read from it, while the
 * choice lives in a set of entry ids that the tick marks, the counter and the import button share.
 * commit() leads from the choice through a confirmation to the import callback and a report. One
 * importing flag locks the choice and the close button while the callback runs. A failed import
 * leaves the dialog open, and a finished one closes it.
 */
#include "screens/projects/imports/repair_bundle_preview_dialog.h"

#include "core/lists.h"
#include "core/portable_name.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/long_text.h"
#include "widgets/kit/membership.h"

namespace dizur {
namespace {

View integrityCard(const RepairBundlePreview& preview, bool previewedBefore)
{
    // Converted to double before dividing, so the fraction is kept: 1536 bytes come to 1.5 KiB.
    const QString size = intText(preview.fileCount) + u" ZIP-filer · "_s
        + fixedText(double(preview.expandedBytes) / 1024, 1) + u" KiB uppackat"_s;
    const QString seen =
        u"Detta paket har tidigare förhandsgranskats under besöket. Det innebär INTE att det har importerats."_s;
    return card(column().gap(4).of({
        row({icon(Icon::VerifiedUser).size(20).color(Tone::Success),
            text(u"Integritet: SHA-256 och ZIP-kontroller GODKÄNDA"_s).bold()}),
        text(u"Paket-ID: "_s + preview.bundleId).selectable(),
        caption(u"ZIP SHA-256: "_s + preview.zipSha256).selectable(),
        caption(size),
        onlyIf(previewedBefore, banner(Tone::SecondaryContainer, Icon::History, seen)),
    }));
}

View sourceList(const QString& name, const QStringList& sources, Icon glyph, Tone tone)
{
    // An empty list gives an empty view, so no heading is left standing alone.
    if (sources.isEmpty())
        return {};
    const auto line = [glyph, tone](const QString& source) {
        return row({icon(glyph).size(18).color(tone), text(source).selectable().grow()});
    };
    return column({text(name).bold(), virtualList(sources, line).gap(4).padding(0).maxHeight(220)}).gap(4);
}

// The completeness mark decides the heading and nothing else. Missing sources are listed whenever
// there are some, whatever the mark says.
View coverage(const RepairBundlePreview& preview)
{
    return column({
        title(preview.complete ? u"Täckning: FULLSTÄNDIG ENLIGT KÄLLPAKETET"_s
                               : u"Täckning: OFULLSTÄNDIG – källor saknas"_s),
        longText(preview.notes),
        sourceList(u"Saknade original och källor:"_s, preview.missingSources, Icon::WarningAmber, Tone::Warning),
        sourceList(u"Källor som ingår:"_s, preview.includedSources, Icon::Description, Tone::OnSurfaceVariant),
    });
}

View metric(const QString& label, qsizetype count)
{
    return panel(column({heading(intText(count)).centered(), caption(label).centered()}).gap(0))
        .background(Tone::SurfaceLow)
        .radius(10)
        .padding(8);
}

View metrics(const RepairBundlePreview& preview)
{
    // Counts are looked up by their name in the package data. A name that is absent shows as zero,
    // not as an error.
    const auto data = [&](const char* name) { return preview.dataCounts.value(QString::fromLatin1(name)); };
    return grid(144).of({
        metric(u"Journalposter"_s, preview.entries.size()),
        metric(u"Mätningar"_s, data("measurements")),
        metric(u"Mätplaner"_s, data("measurement_plans")),
        metric(u"Komponenter"_s, data("components")),
        metric(u"Hypoteser"_s, data("hypotheses")),
        metric(u"Beslut"_s, data("decisions")),
        metric(u"Källreferenser"_s, data("references")),
        metric(u"Bilder"_s, preview.imageCount()),
        metric(u"Schema/3D"_s, preview.diagramCount()),
        metric(u"PDF"_s, preview.pdfCount()),
    });
}

View mediaList(const QList<RepairPreviewMedia>& media)
{
    if (media.isEmpty())
        return {};
    const auto line = [](const RepairPreviewMedia& file) {
        return row({icon(Icon::AttachFile).size(18), text(shownName(file.path)).selectable().grow(),
            caption(intText(file.size) + u" B"_s)});
    };
    // The heading counts all attachments, as the list below shows a few at a time within its
    // height of 135.
    return column().gap(12).of({
        divider(),
        title(u"Bilagor ("_s + intText(media.size()) + u')'),
        virtualList(media, line).gap(4).padding({0, 0, 12, 0}).maxHeight(135),
    });
}

} // namespace

RepairBundlePreviewDialog::RepairBundlePreviewDialog(
    RepairBundlePreview preview, Target target, bool previewedBefore, Import onImport)
    : m_preview(std::move(preview)), m_target(std::move(target)), m_onImport(std::move(onImport))
{
    // The parameter has been moved from by now, so everything below has to read m_preview.
    const QString scope = u"Urvalet styr enbart vilka journalposter som skrivs till Dizur. Alla originalkällor och "
                          "bilagor arkiveras i oförändrad ZIP. Mätningar, planer och bilder kan behöva separat senare "
                          "införing."_s;
    const QString unavailable = u"Import kräver anslutning till servern och en version med autentiserat import-API."_s;

    // Comes before the content is built, so the dialog opens with every entry ticked.
    selectAll();
    setSize(908, 770);
    setTitle(u"ChatGPT → Dizur · förhandsgranskning och journalurval"_s);
    setContent(column().gap(12).of({
        targetCard(),
        integrityCard(m_preview, previewedBefore),
        coverage(m_preview),
        divider(),
        metrics(m_preview),
        mediaList(m_preview.media),
        divider(),
        entryChooser(),
        caption(scope),
        onlyIf(!m_onImport, banner(Tone::WarningContainer, Icon::CloudOff, unavailable)),
    }));
    // Closing is blocked during an import, because the running task still uses this dialog for its
    // report or its error.
    setActions({view(cancelButton(u"Stäng"_s)).disabledWhen(m_importing), importButton()});
}

// Shared by the dialog and the confirmation, so the project is named in the same words in both
// places.
QString RepairBundlePreviewDialog::targetLine() const
{
    return u"Målprojekt: "_s + m_target.projectTitle + u" · ID "_s + intText(m_target.projectId);
}

QString RepairBundlePreviewDialog::accountLine() const
{
    return u"Mottagarkonto: "_s + m_target.accountLabel;
}

View RepairBundlePreviewDialog::targetCard() const
{
    // Spaces around the titles and letter case do not count: " Radio " matches "radio". A package
    // without a title does differ from a titled project and brings up the warning. The warning
    // informs but does not block the import.
    const bool differs = compareLowerCase(trim(m_preview.projectHintTitle), trim(m_target.projectTitle)) != 0;
    const QString warning =
        u"Varning: Paketets projekttitel skiljer sig från målprojektet. Välj rätt projekt innan du bekräftar."_s;
    const View facts = column().gap(4).of({
        title(targetLine()),
        text(accountLine()),
        text(u"Paketets förslag: "_s + m_preview.projectHintTitle),
        caption(u"Källa: "_s + m_preview.originLabel + u" · Skapat: "_s + m_preview.generatedAt),
    });
    return card(column({facts, onlyIf(differs, banner(Tone::WarningContainer, Icon::WarningAmber, warning))}));
}

View RepairBundlePreviewDialog::entryChooser()
{
    // A function, so the count follows the set as marks are ticked and cleared. With 9 of 12
    // chosen it reads "9 av 12 valda".
    const auto count = [this] {
        return intText(m_selected.size()) + u" av "_s + intText(m_preview.entries.size()) + u" valda"_s;
    };
    const auto entry = [this](const RepairPreviewEntry& item) { return entryCard(item); };
    return column({
        title(u"Journalposter · välj exakt vilka som ska importeras"_s),
        row({
            text(count).grow(),
            textButton(u"Välj alla"_s, [this] { selectAll(); }).dense().disabledWhen(m_importing),
            textButton(u"Avmarkera alla"_s, [this] { m_selected.clear(); }).dense().disabledWhen(m_importing),
        }),
        virtualList(m_preview.entries, entry).padding({0, 0, 12, 0}).maxHeight(360),
    });
}

View RepairBundlePreviewDialog::entryCard(const RepairPreviewEntry& entry)
{
    const QString name = intText(entry.order) + u". "_s + entry.title;
    const QString details =
        entry.kind + u" · "_s + entry.evidenceLabel() + u" · "_s + intText(entry.attachmentCount()) + u" bilagor"_s;
    // The mark works on the shared set through the entry's id, not its place in the list, so ids
    // have to be unique within a package.
    const View mark = checkMark(u"Importera "_s + name, membership(m_selected, entry.id)).disabledWhen(m_importing);
    // The body text is copied into the lambda, which may run after this call has ended. Which
    // entries are unfolded is kept in the dialog, so a row that the list drops and builds again
    // comes back as it was.
    const View content = expander(listRow(name).subtitle(details), [body = entry.bodyMd] { return longText(body); })
                             .open(membership(m_unfolded, entry.id))
                             .grow();
    return card(row({padded({0, 12, 0, 0}, mark), content}).gap(0).alignItems(Qt::AlignTop)).padding({8, 2, 2, 2});
}

View RepairBundlePreviewDialog::importButton()
{
    const auto label = [this] {
        return m_importing ? u"Importerar..."_s
                           : u"Importera "_s + intText(m_selected.size()) + u" valda journalposter"_s;
    };
    // Without an import callback the button stays off for the dialog's whole life, and the banner
    // in the content explains why.
    return filledButton(label, Icon::CloudUpload, [this] { return commit(); })
        .busyWhile(m_importing)
        .enabledWhen(bool(m_onImport));
}

void RepairBundlePreviewDialog::selectAll()
{
    // as_const keeps the loop from detaching Qt's shared list. Entries that are already chosen are
    // not added twice.
    for (const RepairPreviewEntry& entry : std::as_const(m_preview.entries))
        m_selected.insert(entry.id);
}

Task<> RepairBundlePreviewDialog::commit()
{
    // Goes through the entries and keeps the chosen ones, instead of reading the set, so the ids
    // are sent in the package's order.
    const QStringList ids = filtered(mapped(m_preview.entries, &RepairPreviewEntry::id),
        [this](const QString& id) { return m_selected.contains(id); });
    // The flag is tested first, so no confirmation opens while an import is running. Declining
    // ends here with the choice intact.
    if (m_importing || !co_await confirmImport(ids.size()))
        co_return;
    // An error from the callback arrives here as a value. It is shown, and the dialog stays open
    // with the same choice for another attempt.
    if (const std::optional<Error> failure = co_await failureOf(importAndReport(ids)))
        co_await showImportFailure(*this, u"Importen stoppades"_s, *failure);
    else
        finish(true);
}

Task<bool> RepairBundlePreviewDialog::confirmImport(qsizetype selected)
{
    // Counts the whole package, so 9 chosen of 12 leaves 3 to be shown as outside the import.
    const qsizetype total = m_preview.entries.size();
    const QString incomplete =
        u"Källpaketet är markerat OFULLSTÄNDIGT. Import av journalen kan ändå väljas med vetskap om detta."_s;
    const View facts = column().gap(4).of({
        text(targetLine()).bold(),
        text(accountLine()),
        text(u"Valda journalposter: "_s + intText(selected) + u" av "_s + intText(total)),
        text(u"Utanför journalimport: "_s + intText(total - selected)),
    });
    const View content = column().gap(12).of({
        facts,
        text(u"Hela original-ZIP:en sparas oförändrad på servern, även med avmarkerade journalposter. Befintliga "
             "journalposter lämnas orörda."_s),
        text(u"Viktigt: Mätvärden, mätplaner, bilder, PDF och andra bilagor BEVARAS I KÄLLARKIVET, men blir ännu inte "
             "separata objekt i Tryvos mät- eller bildregister."_s),
        onlyIf(!m_preview.complete, banner(Tone::WarningContainer, Icon::WarningAmber, incomplete)),
    });
    // This is not a coroutine itself: it hands the question's task to commit(), which awaits the
    // answer.
    return ask(*this,
        {.title = u"Bekräfta import till Dizur"_s,
            .content = content,
            .accept = u"Bekräfta och importera"_s,
            .width = 520});
}

Task<> RepairBundlePreviewDialog::importAndReport(QStringList ids)
{
    // Released as soon as the answer is in, so the dialog no longer looks busy behind the report.
    // If the callback throws, unwinding releases it and the error goes on to commit().
    auto hold = m_importing.hold();
    const Json answer = co_await m_onImport(ids);
    hold.reset();

    // Numbers and id come from the server's answer and not from the choice made here. A field the
    // answer lacks is shown as "?".
    const QStringList lines{
        u"Projekt: "_s + m_target.projectTitle,
        u"Importerade journalposter: "_s + answer["selected_count"].text(u"?"_s),
        u"Avmarkerade journalposter: "_s + answer["excluded_count"].text(u"?"_s),
        u"Original-ZIP bevarad på servern: Ja"_s,
        u"Separata projektbilder/mätplaner: ännu inte införda"_s,
        u"Paket-ID: "_s + answer["bundle_id"].text(u"?"_s),
    };
    // One status has a title of its own. With any other, or none, the journal is reported as
    // imported.
    const QString outcome =
        answer["status"] == "already_imported" ? u"Paketet var redan importerat"_s : u"Journalen importerad"_s;
    co_await ask(
        *this, {.title = outcome, .message = lines.join(u'\n'), .accept = u"Stäng"_s, .cancel = {}, .width = 530});
}

// Title and error are taken by value, so they last while the message is open. The opener is a
// reference and must stay alive until it is closed.
Task<> showImportFailure(Surface& opener, QString title, Error failure, int width)
{
    co_await ask(
        opener, {.title = title, .message = failure.text(), .accept = u"Stäng"_s, .cancel = {}, .width = width});
}

} // namespace dizur
