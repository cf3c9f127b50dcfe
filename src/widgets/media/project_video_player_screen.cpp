/*
 * Plays a local work video next to a list of its markers, where a tap jumps to the moment and a
 * dialog renames, comments or removes a marker. The page sorts and edits its own copy of the
 * markers. After each edit the whole list goes to the callback through a queue, so that saves do
 * not overlap. The video is opened in start(), once the page has had a turn to show, and closed in
 * onClosed().
 */
#include "widgets/media/project_video_player_screen.h"

#include "core/lists.h"
#include "platform/opener.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

// The dialog's result. The texts are as typed, and editMarker() trims them. When `remove` is set,
// the texts are empty and are not read.
struct MarkerEdit {
    QString label;
    QString note;
    bool remove = false;
};

class MarkerDialog : public DialogOf<MarkerEdit> {
public:
    // The fields edit m_edit directly, starting from the marker's own texts, so saving only has to
    // finish with it. `remove` keeps its default of false.
    explicit MarkerDialog(const WorkshopVideoMarker& marker) : m_edit{marker.label(), marker.note()}
    {
        const auto save = [this] { finish(m_edit); };
        setSize(568);
        setTitle(u"Markör "_s + videoTimeText(marker.timeMs()));
        setContent(column().gap(12).of({
            textField(u"Namn"_s, m_edit.label).autofocus().onEnter(save),
            textArea(u"Kommentar"_s, m_edit.note, 3, 3).hint(u"Valfri anteckning om momentet"_s),
        }));
        setActions({
            textButton(u"Ta bort markör"_s, [this] { finish({.remove = true}); }).destructive(),
            cancelButton(),
            filledButton(u"Spara"_s, save),
        });
    }

private:
    MarkerEdit m_edit;
};

} // namespace

ProjectVideoPlayerScreen::ProjectVideoPlayerScreen(
    const LocalWorkshopVideo& video, const QString& title, Handler<WorkshopVideoMarkers> onMarkersChanged)
    : m_path(video.localPath), m_markers(video.markers), m_onMarkersChanged(std::move(onMarkersChanged))
{
    // Default labels are numbered by row, so the rows must be in time order. Later edits keep it:
    // they remove a marker or change its texts.
    sortBy(m_markers, &WorkshopVideoMarker::timeMs);
    setTitle(title);
    setActions({
        spinner(20).visibleWhen(m_saving),
        iconButton(Icon::OpenInNew, u"Öppna råvideon i extern spelare"_s, [this] { openExternal(); }),
    });
    // Each layout builds its own video view and marker panel. The player belongs to the session
    // and not to either view.
    const auto wide = [this] {
        return row().gap(0).stretchItems().of({
            padded(16, m_session.view().align(Qt::AlignVCenter)).grow(),
            panel().background(Tone::Divider).width(1),
            view(markerPanel()).width(360),
        });
    };
    const auto narrow = [this] {
        return column({padded(12, m_session.view()).maxHeight(380), divider(), view(markerPanel()).grow()}).gap(0);
    };
    setBody(responsive(900, wide, narrow));
}

Task<> ProjectVideoPlayerScreen::start()
{
    co_await nextTurn(); // loading the player takes a moment: let the page show first
    // The page can close during the wait. Opening the player then would leave it running after
    // onClosed() has already closed the session.
    if (isShown())
        m_session.open(m_path);
}

View ProjectVideoPlayerScreen::markerPanel()
{
    const auto advice = [this] {
        return m_markers.isEmpty()
            ? u"Inga markörer i videon."_s
            : u"Tryck på en markör för att hoppa direkt till momentet. Redigera namn och kommentar i efterhand."_s;
    };
    return column().gap(0).of({
        column({title(u"Markörer"_s).bold(), text(advice).muted()}).gap(4).padding({16, 16, 16, 8}),
        virtualList(
            &m_markers, [this](const WorkshopVideoMarker& marker, qsizetype index) { return markerRow(marker, index); })
            .gap(0)
            .padding({8, 0})
            .empty(emptyState(Icon::Flag, u"Inga markörer ännu."_s)),
        padded({16, 12}, caption(u"Råfil: "_s + m_path).selectable()),
    });
}

View ProjectVideoPlayerScreen::markerRow(const WorkshopVideoMarker& marker, qsizetype index)
{
    // A label that is blank after trimming shows as the default for its place, counted from 1, so
    // index 0 gets number 1. The tap captures the time by value, as the marker reference may be
    // gone by then.
    return column().gap(0).of({
        listRow(orElse(trim(marker.label()), WorkshopVideoMarker::defaultLabel(index + 1)))
            .subtitle(trim(marker.note()))
            .leading(text(videoTimeText(marker.timeMs())).bold().width(64))
            .trailing(
                iconButton(Icon::Edit, u"Döp eller kommentera markör"_s, [this, index] { return editMarker(index); }))
            .onTap([this, time = marker.timeMs()] { m_session.playFrom(std::chrono::milliseconds(time)); }),
        divider(),
    });
}

Task<> ProjectVideoPlayerScreen::editMarker(qsizetype index)
{
    // A copy, since the list can change while the dialog is open. An index out of range gives a
    // default marker here and is stopped by the check below.
    const WorkshopVideoMarker marker = m_markers.value(index);
    const std::optional<MarkerEdit> edit = co_await open<MarkerDialog>(marker);
    // Cancelling gives no edit. The index is tested again because the list may have become shorter
    // during the wait.
    if (!edit || index >= m_markers.size())
        co_return;
    // Removing moves later markers up one row: with three markers, removing index 1 puts the last
    // one there, and if its label is blank it now shows number 2.
    if (edit->remove)
        m_markers.removeAt(index);
    else
        m_markers[index] =
            marker.described(orElse(trim(edit->label), WorkshopVideoMarker::defaultLabel(index + 1)), trim(edit->note));
    co_await saveMarkers();
}

Task<> ProjectVideoPlayerScreen::saveMarkers()
{
    // Taken before the queue is entered, so the spinner also covers the wait for an earlier save.
    const auto saving = m_saving.hold();
    // The list is read only when the turn has come, so a save that waited sends the newest
    // markers. After a failure the edit stays in m_markers and goes along with the next save.
    const auto turn = co_await m_saves.enter();
    try {
        co_await m_onMarkersChanged(m_markers);
    } catch (const Error& error) {
        // Through the window: the user who has left the page must still learn that the edit was not stored.
        if (Window* window = Window::current())
            window->showMessage(u"Kunde inte spara markörerna: "_s + error.text());
    }
}

void ProjectVideoPlayerScreen::openExternal()
{
    try {
        Opener::get().openFile(m_path);
    } catch (const Error& error) {
        showMessage(u"Kunde inte öppna videon: "_s + error.message());
    }
}

} // namespace dizur
