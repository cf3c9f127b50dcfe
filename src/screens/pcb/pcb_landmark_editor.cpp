/*
 * Collects the position of one hole on the front photo and on the back photo. Both halves write to
 * the same map, keyed by side, and the progress text, markers and buttons read it through lambdas.
 * The sides can be marked in either order; with both marked, the photos stop taking taps. The
 * finished pair goes to the caller, and the board itself is not changed here.
 */
#include "screens/pcb/pcb_landmark_editor.h"

#include "widgets/kit/kit.h"
#include "widgets/pcb/photo_canvas.h"

namespace dizur {

PcbLandmarkEditor::PcbLandmarkEditor(PhotoMemory& photos, const PcbBoard& board)
{
    const auto progress = [this] {
        // The bool turns into 0 or 1, so a single mark still reads 0/1 and the second makes it
        // 1/1.
        return u"Registrerade par: "_s + intText(isRegistered())
            + u"/1. Markera samma fysiska hål på båda bilderna, sedan nästa hål."_s;
    };
    const auto isUnmarked = [this] { return m_marks.isEmpty(); };
    // Runs from a button that needs both marks, so value() does not fall back to a default point
    // here.
    const auto save = [this] {
        finish(PcbLandmarkPair::of(m_marks.value(PcbSide::Front), m_marks.value(PcbSide::Back)));
    };

    setSize(1050, 650);
    setDismissible(false, true);
    setBody(column().padding({24, 4}).of({
        row({heading(u"Registrera gemensam via"_s).grow(),
            iconButton(Icon::Close, u"Stäng"_s, [this] { return requestDismiss(); })}),
        text(
            u"Markera samma fysiska metalliserade hål på ovansidan och undersidan. De två positionerna sparas som EN elektrisk punkt."_s),
        text(progress).muted(),
        row().stretchItems().grow().of({
            half(photos, board, PcbSide::Front, u"Ovansida"_s),
            panel().background(Tone::Divider).width(1),
            half(photos, board, PcbSide::Back, u"Undersida (fotot som det togs)"_s),
        }),
        row({
            textButton(u"Ångra senaste"_s, Icon::Undo, [this] { m_marks.clear(); }).disabledWhen(isUnmarked),
            spacer(),
            cancelButton(),
            filledButton(u"Spara gemensam punkt"_s, save).enabledWhen([this] { return isRegistered(); }),
        }),
    }));
}

View PcbLandmarkEditor::half(PhotoMemory& photos, const PcbBoard& board, PcbSide side, const QString& heading)
{
    // A lone mark is drawn as "+"; once the other side is marked too, both change to "1".
    const auto markers = [this, side] {
        PcbMarkers markers;
        if (m_marks.contains(side))
            markers.points.append({m_marks.value(side), isRegistered() ? u"1"_s : u"+"_s, side});
        return markers;
    };
    // The photo path is dereferenced, so the board must have a photo of this side. Until the pair
    // is complete, another tap on the same photo replaces its mark, because insert() overwrites
    // the key.
    return column().grow().of({
        text(heading).medium().centered(),
        new PhotoCanvas(photos,
            {
                .name = heading,
                .path = *board.photo(side),
                .photoSize = board.photoSize(side),
                .markers = markers,
                .onTap = [this, side](PcbClick click) { m_marks.insert(side, click.position); },
                .takesTaps = [this] { return !isRegistered(); },
            }),
    });
}

} // namespace dizur
