/*
 * Builds the page of one open kit as a single scrolling list: the introduction and the parts
 * heading are its header, the compared parts its rows, and the attachments and the build guide its
 * footer. The current step, the ticks, the note and the unfolded sections live in the shared
 * OpenKit, so the views read them from there and change them through it. Sharing and verifying the
 * kit go through m_library, whose busy state also disables the buttons for comparing, saving and
 * moving between steps.
 */
#include "screens/kits/kit_detail.h"

#include "core/portable_name.h"
#include "core/text.h"
#include "screens/kits/image_preview.h"
#include "screens/kits/kit_part_views.h"
#include "widgets/kit/kit.h"

namespace dizur {

KitDetail::KitDetail(Surface& page, KitLibrary& library, std::shared_ptr<OpenKit> kit)
    : m_page(page), m_library(library), m_open(std::move(kit))
{
    // Folding the section hands the list no parts at all. The flag is the one that the expander in
    // partsHeader() opens and closes.
    const auto parts = [this] { return m_open->partsShown ? m_open->parts() : QList<ComparedPart>(); };
    const View closingNote =
        caption(u"Originalbyggsatser kan hämtas från servern, men byggstegsanteckningar och avprickningar sparas "
                "fortfarande lokalt på denna dator. Lagerkontrollen reserverar och förbrukar ingenting."_s);
    // The parts are rows of the page's own list and not content of the expander, so a long
    // component list is built only as far as it is in sight.
    setBody(virtualList(parts, [this](const ComparedPart& compared) { return partTile(compared); })
            .contentWidth(900)
            .header(column({introduction(), partsHeader()}).gap(16))
            .footer(column({attachments(), guide(), closingNote}).gap(16).padding({0, 8, 0, 0})));
}

View KitDetail::introduction()
{
    const BuildingKit& kit = m_open->kit();
    // The second chip depends on whether the kit is complete offline; the warning about unverified
    // safety is shown for every kit, a complete one included.
    const View facts = wrap({
        chip(u"Kort: "_s + kit.board(), Icon::DeveloperBoard),
        kit.offlineComplete() ? chip(u"Komplett underlag offline"_s, Icon::OfflinePin)
                              : chip(u"Ofullständigt underlag"_s, Icon::Info),
        chip(u"Elektrisk/fysisk säkerhet ej verifierad"_s, Icon::Warning),
    });
    const Action share = [this] { return m_library.shareKit(m_open->kit()); };
    const Action verify = [this] { return m_library.verifyOfflineKit(m_open->kit()); };
    const View buttons = wrap({
        outlinedButton(u"Spara byggsatsen på servern (privat bibliotek)"_s, Icon::CloudUpload, share)
            .visibleWhen(m_library.isServer())
            .disabledWhen(m_library.busy()),
        outlinedButton(u"Kontrollera lokala offlinepaketet"_s, Icon::Verified, verify).disabledWhen(m_library.busy()),
    });
    return column({heading(kit.title()), text(kit.description()).muted(), facts, buttons}).gap(12);
}

View KitDetail::partsHeader()
{
    // The number of rows is fixed when the header is built, while the subtitle is a function and
    // so can change after a stock comparison.
    const RowView header =
        listRow(u"Komponentlista (%1 rader)"_s.arg(m_open->parts().size()))
            .subtitle([this] { return orElse(m_open->stockLabel(), u"Ingen lagerkontroll gjord"_s); })
            .leading(Icon::ListAlt)
            .bold();
    // Unfolding shows just this button inside the card. The part rows appear below it through the
    // list, by way of partsShown.
    const auto compareButton = [this] {
        const Action compare = [this] { return m_open->loadInventory(); };
        return wrap({tonalButton(u"Jämför mot mitt lager (endast läsning)"_s, Icon::FactCheck, compare)
                .disabledWhen(m_library.busy())});
    };
    return expander(header, compareButton).open(m_open->partsShown).asCard();
}

View KitDetail::partTile(const ComparedPart& compared)
{
    // The tap handler keeps the comparison that the tile was built from, but asks for the photos
    // when it is tapped.
    return requirementTile(compared,
        [this, compared] { return showStockDetails(m_page, compared, m_open->photos(), m_library.isServer()); });
}

View KitDetail::attachments()
{
    const QList<KitAttachment> files = m_open->kit().attachments();
    const RowView header = listRow(u"Originalritningar och underlag (%1)"_s.arg(files.size()))
                               .subtitle(u"Lokal kopia av kontrollerade bilagor"_s)
                               .leading(Icon::AttachFile)
                               .bold();
    const auto fileRow = [this](const KitAttachment& file) {
        return listRow(shownName(file.path()))
            .dense()
            .subtitle(file.role())
            .leading(Icon::Description)
            .trailing(Icon::OpenInNew)
            .onTap([this, file] { return m_open->openAttachment(file.path()); });
    };
    // The content is a function that may run after this method has returned, so it holds copies of
    // the file list and of the row builder.
    return expander(header, [=] { return forEach(files, fileRow).gap(0); }).open(m_open->attachmentsShown).asCard();
}

View KitDetail::guide()
{
    const QList<BuildStep>& steps = m_open->steps();
    const View header = title([this] {
        return u"Byggläge – %1/%2 klara"_s.arg(intText(m_open->doneCount()), intText(m_open->steps().size()));
    });
    // Returning here also protects what follows: the progress bar divides by the number of steps,
    // and stepCard() needs a step at its index.
    if (steps.isEmpty()) {
        return column({header,
            card(text(u"Projektet saknar granskade byggsteg. Originalinstruktionerna finns under Originalritningar. "
                      "Ingen automatiskt skapad guide visas som verifierad."_s))});
    }
    // Three of 12 steps done gives 0.25; the casts matter, as integer division would stay at 0
    // until every step was done. A change of step rebuilds the card alone, while the chips, the
    // bar and the buttons follow through their own conditions.
    return column().gap(12).of({
        header,
        progressBar([this] { return std::optional(double(m_open->doneCount()) / double(m_open->steps().size())); }),
        forEach(wrap(), steps, [this](const BuildStep& step, qsizetype index) { return stepChip(step, index); }),
        rebuildOn([this] { return m_open->stepIndex(); }, [this](qsizetype index) { return stepCard(index); }),
        stepButtons(),
    });
}

View KitDetail::stepChip(const BuildStep& step, qsizetype index)
{
    // Indexes count from 0 and labels from 1, so index 4 reads "5", and "5 ✓" once that step is
    // done.
    const Text label = [=, this] { return intText(index + 1) + (m_open->isDone(step) ? u" ✓"_s : QString()); };
    const Condition isCurrent = [=, this] { return m_open->stepIndex() == index; };
    return chip(label, Icon::None, [=, this] { m_open->jump(index); }).selectedWhen(isCurrent);
}

View KitDetail::stepCard(qsizetype index)
{
    // Copied, since the tick condition and the drawing button use the step after this call has
    // returned.
    const BuildStep step = m_open->steps().at(index);
    const QString place = u"%1 · Steg %2/%3"_s.arg(step.phase(), intText(index + 1), intText(m_open->steps().size()));
    // Reading names this card's step, but saveProgress() is given no step and relies on the open
    // kit's current one. The two agree because guide() rebuilds the card whenever stepIndex()
    // changes; a card for any other step would break that.
    const auto tick = bound([=, this] { return m_open->isDone(step); }, [this](bool on) { m_open->saveProgress(on); });
    const View controlPoint = row({icon(Icon::Warning).size(20).color(Tone::Warning),
        text(u"Kontrollpunkt – verifiera särskilt noga."_s).bold().color(Tone::Warning)});
    // Typing changes m_open->note directly, so unsaved text belongs to the open kit and not to
    // this card; the page's hasUnsavedInput() asks that same kit. The save button passes no tick
    // value, unlike the checkbox.
    return card(column().gap(12).of({
        column({caption(place), title(step.title()).size(20)}).gap(2),
        text(step.instruction()).selectable(),
        step.hasDiagram() ? drawing(step) : View(),
        onlyIf(step.isCritical(), controlPoint),
        checkbox(step.check(), tick)
            .subtitle(u"Egen avprickning – inte en automatisk säkerhetskontroll."_s)
            .disabledWhen(m_library.busy()),
        textArea(u"Anteckningar till detta steg"_s, m_open->note, 3, 3).hint(u"Vad hände, vad vill du komma ihåg?"_s),
        textButton(u"Spara anteckning offline"_s, Icon::Save, [this] { m_open->saveProgress(); })
            .disabledWhen(m_library.busy())
            .align(Qt::AlignRight),
    }));
}

View KitDetail::drawing(const BuildStep& step)
{
    // A step can have a diagram without a preview path. The picture is then left out, and the
    // button still opens the drawing itself.
    const auto path = m_open->kit().previewPath(step);
    return column({
        path ? preview(*path, step.diagram()) : View(),
        outlinedButton(u"Öppna "_s + step.diagram() + u" (lokal ritning)"_s, Icon::OpenInNew,
            [this, step] { return m_open->openAttachment(step.diagramPath()); }),
    });
}

View KitDetail::preview(const QString& path, const QString& name)
{
    // Runs once the bytes are there, which is why enlarging is available unconditionally. The
    // kit's id in the key keeps equal paths in two kits apart, and the dialog gets the same bytes,
    // so it needs no second read.
    const auto loaded = [=, this] {
        const QByteArray bytes = m_open->preview(path);
        const PictureSource source{m_open->kit().id + u'/' + path, [bytes] { return ready(bytes); }};
        return enlargeable(picture(source).height(240), u"Dubbelklicka för att förstora ritningen"_s, true,
            [=, this] { return showImagePreview(m_page, bytes, name); });
    };
    // A failed read is not left to look as if it were still under way.
    const Condition failed = [this] { return !m_open->previewsFailure().isEmpty(); };
    const auto unread = [this] {
        return joinSentences(u"Ritningen kunde inte läsas från offlinearkivet."_s, sentence(m_open->previewsFailure()));
    };
    // Empty bytes stand for both a read under way and a failed one; previewsFailure() tells them
    // apart and selects which of the two texts is visible.
    return when([=, this] { return !m_open->preview(path).isEmpty(); }, loaded,
        [failed, unread] {
            return column({
                text(u"Ritningen läses från offlinearkivet ..."_s).muted().hiddenWhen(failed),
                text(unread).color(Tone::Warning).visibleWhen(failed),
            });
        });
}

View KitDetail::stepButtons()
{
    // The handler works out its target when pressed, so the same two buttons serve every step. The
    // conditions below keep it in range: with 5 steps, index 0 disables going back, and index 4
    // disables going on because 4 + 1 is not below 5.
    const auto move = [this](qsizetype by) { return [=, this] { m_open->jump(m_open->stepIndex() + by); }; };
    return row({
        outlinedButton(u"Föregående"_s, Icon::ArrowBack, move(-1))
            .enabledWhen([this] { return m_open->stepIndex() > 0; })
            .disabledWhen(m_library.busy()),
        spacer(),
        filledButton(u"Nästa steg"_s, Icon::ArrowForward, move(1))
            .enabledWhen([this] { return m_open->stepIndex() + 1 < m_open->steps().size(); })
            .disabledWhen(m_library.busy()),
    });
}

} // namespace dizur
