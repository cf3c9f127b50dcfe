/*
 * Puts a board's past readings and earlier photos into dialogs whose rows come from the lists
 * passed in. The two reading lists share one dialog that can just be closed, while the photo list
 * finishes with the path of the row that was tapped. Helper functions turn a reading into text and
 * supply wording where a name or a probe direction is lacking.
 */
#include "screens/pcb/pcb_history_dialogs.h"

#include "core/files.h"
#include "core/lists.h"
#include "services/pcb/pcb_repository.h"
#include "widgets/kit/kit.h"

namespace dizur {

namespace {

// Has no result type, since there is nothing to choose: callers await nothing but its closing.
class ListDialog : public Dialog {
public:
    ListDialog(const QString& title, QSize size, const View& body)
    {
        setTitle(title);
        setSize(size.width(), size.height());
        setBody(body);
        setActions({cancelButton(u"Stäng"_s)});
    }
};

class PhotoHistoryDialog : public DialogOf<QString> {
public:
    PhotoHistoryDialog(PcbSide side, const std::optional<QString>& current, const QList<PcbEarlierPhoto>& oldestFirst)
    {
        Views rows;
        // This row gets no tap handler, so the photo already in use cannot be picked. The word
        // "Aktuell" fills the field that holds the time in the other rows.
        if (current)
            rows.push_back(photoRow(u"Aktuell bild"_s, {*current, u"Aktuell"_s}).trailing(Icon::Check));
        // Counting down puts the newest on top while the numbers still follow age: three photos
        // give rows 3, 2, 1, and row 3 is index 2. An empty list adds no rows.
        for (qsizetype number = oldestFirst.size(); number > 0; --number) {
            const PcbEarlierPhoto& photo = oldestFirst.at(number - 1);
            // The path is copied into the handler because the tap comes after the constructor has
            // returned, when the list behind the reference may be gone.
            rows.push_back(photoRow(u"Tidigare bild "_s + intText(number), photo)
                    .trailing(Icon::Restore)
                    .onTap([this, path = photo.path] { finish(path); }));
        }
        setTitle(u"Bildhistorik – "_s + (side == PcbSide::Front ? u"ovansida"_s : u"undersida"_s));
        setSize(700);
        setBody(scrollable(column(rows).gap(0)).padding({12, 8}).maxHeight(410));
        setActions({cancelButton(u"Stäng"_s)});
    }

private:
    static RowView photoRow(const QString& title, const PcbEarlierPhoto& photo)
    {
        return listRow(title).subtitle(photo.at).leading(
            picture(PictureSource::file(photo.path)).radius(6).sized(90, 70));
    }
};

QString pointName(const PcbBoard& board, const QString& id)
{
    // A reading can name an id that the board has no point for; the id itself is then shown.
    const auto point = board.point(id);
    return point ? point->name() : id;
}

QString probeDirection(const PcbBoard& board, const PcbMeasurement& reading)
{
    // Both ends must be known. With just one of them the direction would be half a statement, so
    // the fallback text replaces it entirely.
    const auto red = reading.redPointId();
    const auto black = reading.blackPointId();
    if (!red || !black)
        return u"Mätriktning ej registrerad (äldre mätning)"_s;
    return u"Röd: "_s + pointName(board, *red) + u" → Svart: "_s + pointName(board, *black);
}

View pairRow(const PcbBoard& board, const PcbMeasurement& reading, bool latest)
{
    const QString title = displayPcbReading(reading) + u" · "_s + reading.method(u"Mätning"_s);
    const QString when = reading.time(u"Okänd tid"_s) + u" · "_s + reading.power();
    // An absent note leaves no blank third line, since empty parts are dropped before joining.
    return listRow(latest ? QString(title + u" · Senast"_s) : title)
        .dense()
        .leading(latest ? Icon::CheckCircle : Icon::History)
        .subtitle(joinNonEmpty({when, probeDirection(board, reading), reading.note()}, u"\n"));
}

View quickRow(const PcbMeasurement& reading)
{
    return listRow(displayPcbReading(reading)).dense().subtitle(reading.time() + u" · "_s + reading.method());
}

} // namespace

Task<> openPairHistory(Surface& opener, const PcbBoard& board, const QString& a, const QString& b)
{
    const auto readings = pcbPairHistory(board.measurements(), a, b);
    // The board is captured by value because rows may be built after this function has returned.
    // Treating row 0 as the latest relies on pcbPairHistory() giving the newest reading first.
    const auto rowOf = [board](const PcbMeasurement& reading, qsizetype i) { return pairRow(board, reading, i == 0); };
    const View body = column().gap(0).of({
        column().padding({24, 4}).of({
            title(pointName(board, a) + u"  ↔  "_s + pointName(board, b)),
            caption(intText(readings.size()) + u" registrerade värden · nyaste överst"_s),
            divider(),
        }),
        virtualList(readings, rowOf)
            .gap(0)
            .padding({12, 0})
            .empty(emptyState(Icon::None, u"Inga genomförda mätningar för dessa punkter."_s)),
    });
    return opener.open<ListDialog>(u"Mäthistorik för A–B"_s, QSize(600, 520), body);
}

Task<> showQuickHistory(Surface& opener, const PcbPoint& target, const QList<PcbMeasurement>& readings)
{
    const View body = virtualList(readings, quickRow)
                          .gap(0)
                          .padding({12, 0})
                          .empty(emptyState(Icon::None, u"Ingen mätning registrerad ännu."_s));
    return opener.open<ListDialog>(u"Snabbhistorik – "_s + target.name(u"Punkt"_s), QSize(470, 420), body);
}

Task<std::optional<QString>> chooseEarlierPhoto(Surface* opener, PcbBoard board, PcbSide side)
{
    // A current photo whose file is gone counts as none, so an earlier one can still be brought
    // back.
    const auto current = hasPhotoFile(board, side) ? board.photo(side) : std::nullopt;
    // Filtering comes before numbering, so the row numbers count just the photos whose files
    // exist.
    const auto earlier =
        filtered(board.photoHistory(side), [](const PcbEarlierPhoto& photo) { return fileExists(photo.path); });
    if (!current && earlier.isEmpty())
        throw Error(u"Ingen sparad bildhistorik för denna sida."_s);
    const auto chosen = co_await opener->open<PhotoHistoryDialog>(side, current, earlier);
    // Picking an entry with the same path as the current photo changes nothing and is reported
    // like a cancel.
    co_return chosen == current ? std::nullopt : chosen;
}

} // namespace dizur
