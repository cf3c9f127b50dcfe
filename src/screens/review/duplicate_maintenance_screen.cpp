/*
 * Lists pairs of components that the server suspects of being duplicates, and lets the user merge
 * them or mark them as separate. A scan fills both the result and one flat list with the exact
 * pairs first, from which the virtual list draws its cards. Ticks on exact pairs feed a joint
 * merge, while every card has its own actions. Each change is followed by a new scan, because the
 * pairs on screen describe the stock before it. Scans are numbered, so only the latest one may
 * alter what is shown.
 */
#include "screens/review/duplicate_maintenance_screen.h"

#include "core/lists.h"
#include "core/text.h"
#include "services/api/api_service.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/membership.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

View sideBox(const QString& letter, const DuplicateSide& side)
{
    // The letter ties the box to the merge dialog, whose buttons speak of keeping A or B.
    const View mark =
        panel(text(letter).bold().align(Qt::AlignCenter)).background(Tone::PrimaryContainer).radius(16).sized(32, 32);
    const View lines =
        column({text(side.label()).medium(), text(side.totalText()).muted(), caption(side.locationsText())})
            .gap(2)
            .grow();
    return panel(row({mark, lines}).gap(12).alignItems(Qt::AlignTop))
        .border(Tone::OutlineVariant)
        .radius(10)
        .padding(12)
        .grow();
}

View sides(const DuplicatePair& pair)
{
    // The cards and the merge dialog share this view, so A and B mean the same side in both.
    return row({sideBox(u"A"_s, pair.a), sideBox(u"B"_s, pair.b)}).stretchItems().stackBelow(720);
}

/// Answers whether side A is to stay.
class MergeDialog : public DialogOf<bool> {
public:
    explicit MergeDialog(const DuplicatePair& pair)
    {
        setTitle(u"Slå ihop som samma komponent?"_s);
        setSize(680);
        setContent(column().gap(12).of({
            text(u"Alla fysiska lagerposter och lagerplatser behålls. Endast komponentidentiteten slås ihop och "
                 "totalsaldot summeras."_s),
            sides(pair),
            text(u"En automatisk databasbackup skapas innan sammanslagningen."_s).bold(),
        }));
        // There are three outcomes: true keeps A, false keeps B, and cancelling gives no answer at
        // all. A caller must therefore test that there is an answer before reading it, or a
        // cancelled dialog would pass for a choice.
        setActions({
            cancelButton(),
            outlinedButton(u"Behåll A som huvudpost"_s, [this] { finish(true); }),
            filledButton(u"Behåll B som huvudpost"_s, [this] { finish(false); }),
        });
    }
};

} // namespace

DuplicateMaintenanceScreen::DuplicateMaintenanceScreen(const AppSettings& settings)
    : m_api(ApiService(settings).review()), m_ownerId(settings.workshopId())
{
    setTitle(u"Kontrollera dubbletter"_s);
    setActions({iconButton(Icon::Refresh, u"Kör kontroll igen"_s, [this] { return load(); }).disabledWhen(m_busy)});
    // The error is not among the values watched. That works because load writes the error and the
    // scan before it clears m_loading, and the change of that flag then rebuilds the body with
    // both in place.
    setBody(rebuildOn([this] { return std::pair(m_loading, m_scans.current()); },
        [this]() -> View {
            if (m_loading)
                return loadingState();
            return m_error.isEmpty() ? list() : errorState(m_error);
        }));
    // A reading from the server is shown as such only when a scan has finished without an error.
    showsServerReadings([this] { return !m_loading && m_error.isEmpty(); });
    // The shell has found the server again: what it could not give is read now.
    reloadWhenChanged(*this, [] { return serverReturns(); }, [this] { return !m_error.isEmpty() ? load() : ready(); });
}

View DuplicateMaintenanceScreen::list()
{
    const auto item = [this](const DuplicatePair& pair, qsizetype index) { return listItem(pair, index); };
    // Exact and possible pairs share one list, so the page scrolls as a whole. The heading with
    // the joint actions is left out when there are no exact pairs.
    return virtualList(m_listed, item)
        .contentWidth(1000)
        .gap(12)
        .header(column({introduction(), m_scan.exact.isEmpty() ? View() : exactHeading()}).gap(24))
        .empty(emptyState(Icon::CheckCircleOutline, u"Inga dubbletter hittades. Lagret ser rent ut."_s));
}

View DuplicateMaintenanceScreen::introduction() const
{
    const View counts = wrap({
        chip(intText(m_scan.exact.size()) + u" exakta"_s, Icon::Verified),
        chip(intText(m_scan.possible.size()) + u" möjliga"_s, Icon::HelpOutline),
        chip(m_scan.ignoredCount + u" tidigare avfärdade"_s, Icon::CallSplit),
    });
    return column().gap(12).of({
        heading(u"Lagerunderhåll"_s),
        text(u"Kontrollen letar efter flera komponentidentiteter som ser ut att beskriva samma sak. Flera fysiska "
             "lagerplatser för samma komponent är däremot helt tillåtna och räknas inte som ett fel."_s)
            .muted(),
        counts,
        progressBar().visibleWhen(m_busy),
    });
}

View DuplicateMaintenanceScreen::exactHeading()
{
    // Both labels are functions, so they follow the ticks without a rebuild of the list.
    const auto tickLabel = [this] { return allTicked() ? u"Avmarkera alla"_s : u"Markera alla säkra"_s; };
    const auto mergeLabel = [this] { return u"Slå ihop markerade (%1)"_s.arg(m_ticked.size()); };
    return row().stackBelow(540).disabledWhen(m_busy).of({
        title(u"Exakta dubbletter"_s).grow(),
        textButton(tickLabel, [this] { tickAll(); }),
        filledButton(mergeLabel, Icon::MergeType, [this] { return mergeTicked(); }).disabledWhen([this] {
            return m_ticked.isEmpty();
        }),
    });
}

View DuplicateMaintenanceScreen::listItem(const DuplicatePair& pair, qsizetype index)
{
    // The index of the first possible pair equals the number of exact ones. With 3 exact and 2
    // possible pairs, rows 0 to 2 are exact and row 3 carries the second title. Without possible
    // pairs no row reaches that index, and the title does not appear.
    if (index != m_scan.exact.size())
        return pairCard(pair);
    return column({title(u"Möjliga dubbletter – granska manuellt"_s), pairCard(pair)}).gap(12).padding({0, 12, 0, 0});
}

View DuplicateMaintenanceScreen::pairCard(const DuplicatePair& pair)
{
    // Only exact pairs get a check mark, which keeps possible ones out of the joint merge. The
    // mark is tied to the pair's key in m_ticked, so ticking all or none shows on the cards at
    // once.
    const View top = row({
        onlyIf(pair.exact, checkMark(u"Markera par "_s + pair.key, membership(m_ticked, pair.key))),
        pair.exact ? icon(Icon::Verified).color(Tone::Success) : icon(Icon::HelpOutline).color(Tone::Warning),
        text(pair.exact ? u"Exakt dubblett"_s : u"Möjlig dubblett"_s).bold().grow(),
        badge(u"Poäng "_s + pair.score),
    });
    // A possible pair can only be kept separate here, as its merge button stays disabled. Both
    // actions copy the pair, since a scan may replace the list while they run.
    const View buttons = wrap({
        filledButton(u"Slå ihop som samma komponent"_s, Icon::MergeType, [=, this] { return mergePair(pair); })
            .enabledWhen(pair.exact),
        outlinedButton(u"Behåll separata"_s, Icon::CallSplit, [=, this] { return keepSeparate(pair); }),
    });
    const View reasons = onlyIf(!pair.reasons.isEmpty(), text(u"Matchning: "_s + pair.reasons).muted());
    return card(column({top, reasons, sides(pair), buttons}).gap(12)).disabledWhen(m_busy);
}

void DuplicateMaintenanceScreen::tickAll()
{
    // A press when everything is ticked clears the ticks; any other press ticks all exact pairs,
    // including after a partial choice. Comparing sizes is enough for allTicked as long as the set
    // holds only keys of exact pairs and no two pairs share a key.
    const QStringList keys = allTicked() ? QStringList() : mapped(m_scan.exact, &DuplicatePair::key);
    m_ticked = QSet(keys.begin(), keys.end());
}

Task<> DuplicateMaintenanceScreen::load()
{
    if (!isShown())
        co_return;
    m_loading = true;
    // Taken before the request, so a scan started later makes this one out of date however the
    // replies arrive.
    const int ticket = m_scans.next();
    std::pair<DuplicateScan, QList<DuplicatePair>> scan;
    QString failure;
    try {
        // The worker uses the reply by reference, which holds because this coroutine waits for it
        // and keeps the variable alive. Moving the content out leaves only an empty value to
        // destroy here.
        Json reply = co_await m_api.scanInventoryDuplicates(m_ownerId);
        // Read, and listed, on a worker: a scan of a large stock may pair tens of thousands.
        scan = co_await inBackground([&reply] {
            DuplicateScan read = DuplicateScan::of(std::exchange(reply, {}));
            // The order matters: listItem finds the start of the possible pairs by counting the
            // exact ones.
            QList<DuplicatePair> listed = read.exact + read.possible;
            return std::pair(std::move(read), std::move(listed));
        });
    } catch (const Error& error) {
        failure = error.message();
    }
    // A newer scan has taken over. It owns the error and the loading flag, so neither is touched
    // here, and the unused result is freed on a worker because it may be large.
    if (!m_scans.isCurrent(ticket))
        co_return destroyInBackground(std::move(scan));
    // A scan that succeeds writes an empty text, which also removes the error of an earlier one.
    m_error = failure;
    // A tick stands for a pair as the last scan showed it: none outlives a scan that answers, so none a change. A
    // failed scan shows only its error, and leaves both as they were.
    if (failure.isEmpty()) {
        // What they replace is freed there too.
        destroyInBackground(std::tuple(std::exchange(m_scan, std::move(scan.first)),
            std::exchange(m_listed, std::move(scan.second)), std::exchange(m_ticked, {})));
    }
    // Cleared last, since this is what makes the body rebuild from the values set above.
    m_loading = false;
}

Task<Json> DuplicateMaintenanceScreen::merge(const DuplicatePair& pair, bool keepsA) const
{
    // The component to keep is sent first and the one to fold into it second. With A as 7 and B as
    // 9, keeping A sends 7 and {9}, and keeping B sends 9 and {7}.
    const Id a = pair.a.componentId();
    const Id b = pair.b.componentId();
    return m_api.mergeInventoryComponents(m_ownerId, keepsA ? a : b, {keepsA ? b : a}, pair.expectedRevisions());
}

Task<> DuplicateMaintenanceScreen::mergePair(DuplicatePair pair)
{
    // The page is not marked busy until the user has answered, so cancelling changes nothing and
    // starts no scan.
    const std::optional<bool> keepsA = co_await open<MergeDialog>(pair);
    if (!keepsA)
        co_return;
    const auto busy = m_busy.hold();
    const Json reply = co_await UnclearWrite::once([&] { return merge(pair, *keepsA); }, [this] { return load(); });
    // A missing backup path and an empty one are treated alike: the message mentions a backup only
    // when the reply names one.
    showMessage(reply["backup_path"].optString().value_or(QString()).isEmpty()
            ? u"Dubbletterna slogs ihop. Lagerplatserna behölls."_s
            : u"Dubbletterna slogs ihop. Backup skapad."_s);
    co_await load();
}

Task<> DuplicateMaintenanceScreen::mergeTicked()
{
    // The ticked pairs are copied out of the scan, so the merges below work on a fixed list
    // whatever happens to the ticks meanwhile.
    const auto pairs =
        filtered(m_scan.exact, [this](const DuplicatePair& pair) { return m_ticked.contains(pair.key); });
    // Each pair is merged as the scan described it, so they must not share a component. With the
    // pairs 7 and 9, then 9 and 12, the first merge would fold 9 into 7, and the second would name
    // a component that is gone.
    if (overlap(pairs)) {
        showMessage(u"Någon komponent förekommer i flera markerade par. Hantera de överlappande träffarna en i taget "
                    "för säkerhets skull."_s);
        co_return;
    }
    // Three pairs read as 6 components becoming 3. The sum holds only because overlapping pairs
    // were turned away above.
    const QString effect =
        u"%1 komponentposter blir %2. Alla lagerposter, bilder, transaktioner och fysiska platser "
        "behålls. En backup skapas före varje sammanslagning."_s.arg(intText(2 * pairs.size()), intText(pairs.size()));
    if (!co_await confirm(
            *this, u"Slå ihop %1 säkra dubblettpar?"_s.arg(pairs.size()), effect, u"Slå ihop markerade"_s))
        co_return;

    const auto busy = m_busy.hold();
    // Declared outside the try block so that the error message can tell how many merges were
    // completed.
    qsizetype merged = 0;
    try {
        // The pairs are merged one at a time, and side A is kept in each, as there is no dialog
        // per pair. The first error ends the loop: if the third of five fails, the message says 2
        // were done, and those 2 stay merged.
        for (; merged < pairs.size(); ++merged)
            co_await UnclearWrite::once([&] { return merge(pairs[merged], true); }, {});
        showMessage(intText(merged) + u" dubblettpar slogs ihop."_s);
    } catch (const Error& error) {
        showMessage(intText(merged) + u" klara innan fel: "_s + error.message());
    }
    // Needed after a failure as well, since some pairs may already have been merged.
    co_await load();
}

Task<> DuplicateMaintenanceScreen::keepSeparate(DuplicatePair pair)
{
    const auto busy = m_busy.hold();
    // Captures by reference, which is allowed because this coroutine awaits the call and so keeps
    // the pair alive.
    const auto mark = [&] {
        return m_api.markInventoryDuplicatesSeparate(m_ownerId, pair.a.componentId(), pair.b.componentId());
    };
    co_await UnclearWrite::once(mark, [this] { return load(); }, UnclearWrite::changed);
    // The new scan replaces the pairs and, when it answers, clears the ticks as well.
    co_await load();
}

} // namespace dizur
