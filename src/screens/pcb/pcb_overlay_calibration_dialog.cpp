/*
 * Lets the user fit the back photo to the front one in a single overlaid view, by dragging, with
 * sliders or by marking the same holes on both. The editor object holds the calibration, the
 * opacity and the picking state; controls write to it, and the viewer and labels read from it
 * through lambdas. While reference points are being picked, clicks go to the editor, and dragging,
 * the mouse tool and the manual sliders are off. Saving finishes with the editor's draft, which
 * the caller receives.
 */
#include "screens/pcb/pcb_overlay_calibration_dialog.h"

#include "widgets/kit/kit.h"
#include "widgets/pcb/overlay_photo_viewer.h"

namespace dizur {

namespace {

QString wholePercent(double fraction)
{
    // Serves opacity and scale alike: 0.126 becomes 13 %, and a scale of 1.25 becomes 125 %.
    return intText(std::lround(fraction * 100)) + u" %"_s;
}

QString finePercent(double fraction)
{
    // Keeps one decimal for the shifts, where small steps matter: 0.012 and 0.014 would both read
    // 1 % if rounded to whole percent.
    return fixedText(fraction * 100, 1) + u" %"_s;
}

QString degreesText(double degrees)
{
    return fixedText(degrees, 1) + u"°"_s;
}

} // namespace

// The editor starts from the opacity passed in, so the dialog opens with the blend the caller
// gives it.
PcbOverlayCalibrationDialog::PcbOverlayCalibrationDialog(PhotoMemory& photos, const PcbBoard& board, double opacity)
    : m_editor(board, opacity)
{
    setSize(1120, 790);
    setDismissible(false, true);
    setBody(column().gap(4).padding({24, 4}).of({
        row({
            heading(u"Kalibrera direkt i genomlysningen"_s).grow(),
            iconButton(Icon::Close, u"Stäng utan att spara"_s, [this] { close(); }),
        }),
        caption([this] { return instruction(); }),
        errorLine(
            u"Referenspunkterna går inte att förena utan förvrängning. Bilden visas oförvrängd tills du väljer om dem via referensknappen."_s)
            .visibleWhen([this] { return m_editor.shownAlignment().needsReview; }),
        viewer(photos, board),
        visibilityRow(),
        toolRow(),
        pickingRow(),
        manualSliders(),
        buttonRow(),
    }));
}

Condition PcbOverlayCalibrationDialog::picking() const
{
    // Asks the editor anew at each evaluation, so the controls that use this condition switch
    // together when picking starts or ends.
    return [this] { return m_editor.isPicking(); };
}

QString PcbOverlayCalibrationDialog::instruction() const
{
    // The half-finished pair has to be tested first. With the two tests swapped, the text for the
    // back side would not appear during picking.
    if (m_editor.hasFrontHole())
        return u"Precisionsläge: Välj SAMMA fysiska hål på UNDERSIDAN. Ovansidan ligger kvar som genomlysning – justera synligheten innan du klickar."_s;
    if (m_editor.isPicking())
        return u"Precisionsläge: Välj ett hål på OVANSIDAN. Båda bilderna ligger överlagrade; ändra synligheten med reglaget. Högerdra panorerar, scroll zoomar."_s;
    return u"Ovansidan ligger stilla. Flytta undersidan så att samma hål och lödpunkter sammanfaller. Scrollhjul: zooma mot muspekaren. Höger musknapp + dra: panorera vyn utan att flytta bilderna. Vänster musknapp: flytta undersidan (om verktyget Flytta undersidan är valt)."_s;
}

View PcbOverlayCalibrationDialog::viewer(PhotoMemory& photos, const PcbBoard& board)
{
    // The front photo is the base of the view and receives the clicks, but just while picking.
    // Both photo paths are dereferenced here and below, so a board lacking either one must not get
    // this far.
    PhotoCanvas::Input front{
        .name = u"Genomlysning att kalibrera"_s,
        .path = *board.photo(PcbSide::Front),
        .photoSize = board.photoSize(PcbSide::Front),
        .markers = [this] { return m_editor.markers(); },
        .onTap = [this](PcbClick click) { m_editor.pickReference(click.position); },
        .takesTaps = picking(),
    };
    // Opacity and alignment are passed as functions, so the viewer can follow each change without
    // being rebuilt. Dragging moves the photo when the mouse tool is set to that, no points are
    // being picked and "Visa före" is off.
    OverlayPhotoViewer::Back back{
        .path = *board.photo(PcbSide::Back),
        .opacity = [this] { return m_editor.opacity(); },
        .alignment = [this] { return m_editor.shownAlignment(); },
        .onDrag = [this](QPointF shift) { m_editor.drag(shift); },
        .takesDrags = [this] { return m_mouseMovesBack && !m_editor.isPicking() && !m_editor.showBefore; },
    };
    return overlayViewer(photos, std::move(front), std::move(back)).grow();
}

View PcbOverlayCalibrationDialog::visibilityRow()
{
    const auto opacity =
        bound([this] { return m_editor.opacity(); }, [this](double value) { m_editor.setOpacity(value); });
    // The presets set the same opacity as the slider, for quick changes between the two photos
    // while picking: 0 is the front, 1 the back and 0.5 an even mix.
    const auto preset = [this](const QString& label, double value) {
        return textButton(label, [this, value] { m_editor.setOpacity(value); }).dense().visibleWhen(picking());
    };
    return row({
        text(u"Undersidans synlighet:"_s),
        preset(u"Ovansida"_s, 0),
        preset(u"50/50"_s, 0.5),
        preset(u"Undersida"_s, 1),
        slider(u"Undersidans synlighet"_s, opacity, 0, 1.0).grow(),
        text([this] { return wholePercent(m_editor.opacity()); }).width(44),
        filterChip(u"Visa före"_s, m_editor.showBefore).disabledWhen(picking()),
    });
}

View PcbOverlayCalibrationDialog::toolRow()
{
    // The two segments are the two values of one bool, so the tool needs no enum. Three is the
    // count shown as full, though the hint in the picking row asks for at least two.
    return wrap().gap(12).of({
        text(u"Musverktyg:"_s),
        segmented(m_mouseMovesBack,
            {{true, u"Flytta undersidan"_s, Icon::OpenWith}, {false, u"Navigera vy"_s, Icon::PanTool}})
            .disabledWhen(picking()),
        text([this] { return u"Referenspar: "_s + intText(m_editor.pairCount()) + u"/3"_s; }),
    });
}

View PcbOverlayCalibrationDialog::pickingRow()
{
    // The return type is spelled out because a joined string can have a type of its own in Qt, and
    // both branches must agree. With one finished pair and a new front hole marked, the text asks
    // for point 2.
    const auto hint = [this]() -> QString {
        if (!m_editor.hasFrontHole())
            return u"Markera ovansidan – sedan samma hål på undersidan. Minst 2 par."_s;
        return u"Justera blandningen och markera samma hål på undersidan (punkt "_s + intText(m_editor.pairCount() + 1)
            + u")."_s;
    };
    // A front hole without its partner can be undone too, even when no pair is complete yet.
    const auto canUndo = [this] { return m_editor.hasFrontHole() || m_editor.pairCount() > 0; };
    // This row shows during picking alone, so the toggle behind "Klar med punkter" ends picking
    // and cannot start it.
    return row().visibleWhen(picking()).of({
        icon([this] { return m_editor.hasFrontHole() ? Icon::LooksTwo : Icon::LooksOne; }).color(Tone::Primary),
        text(hint).grow(),
        textButton(u"Ångra punkt"_s, Icon::Undo, [this] { m_editor.undoReference(); }).dense().enabledWhen(canUndo),
        tonalButton(u"Klar med punkter"_s, [this] { m_editor.toggleReferencePicking(); }).dense(),
    });
}

View PcbOverlayCalibrationDialog::manualSliders()
{
    using Manual = PcbManualCalibration;
    // Off during picking, so that the manual values are not changed between two clicks of a pair.
    // Shifts run from -1 to 1 and read as -100 to 100 percent; scale runs from 50 to 200 percent.
    return column().gap(0).disabledWhen(picking()).of({
        row().gap(16).of({
            manualSlider(u"Rotation"_s, &Manual::degrees, -180, 180, degreesText),
            manualSlider(u"Skala"_s, &Manual::scale, 0.5, 2, wholePercent),
        }),
        row().gap(16).of({
            manualSlider(u"X-led"_s, &Manual::dx, -1, 1, finePercent),
            manualSlider(u"Y-led"_s, &Manual::dy, -1, 1, finePercent),
        }),
    });
}

// The member pointer picks which manual value the row edits, so one function serves rotation,
// scale and both shifts.
View PcbOverlayCalibrationDialog::manualSlider(
    const QString& label, double PcbManualCalibration::* field, double from, double to, QString (*format)(double))
{
    // Slider and number share this reader and so show the same value. Writing goes through
    // adjust() instead of into the struct, which keeps the editor in charge of the change.
    const auto read = [this, field] { return m_editor.manual().*field; };
    return row().grow().of({
        text(label).width(60),
        slider(label, bound(read, [this, field](double value) { m_editor.adjust(field, value); }), from, to).grow(),
        text([read, format] { return format(read()); }).width(60),
    });
}

View PcbOverlayCalibrationDialog::buttonRow()
{
    const auto pickingLabel = [this] {
        return m_editor.isPicking() ? u"Avsluta punktmarkering"_s : u"2–3 referenspunkter (precision)"_s;
    };
    const auto canSave = [this] { return m_editor.canSave(); };
    // Whether a draft can be saved is left to the editor; picking alone does not disable the
    // button here.
    return row()
        .alignItems(Qt::AlignBottom)
        .of({
            wrap().grow().of({
                outlinedButton(pickingLabel, Icon::GpsFixed, [this] { m_editor.toggleReferencePicking(); }),
                textButton(u"Nollställ manuell justering"_s, Icon::RestartAlt, [this] { m_editor.resetManual(); })
                    .disabledWhen(picking()),
            }),
            cancelButton(),
            filledButton(u"Spara kalibrering"_s, Icon::Save, [this] { finish(m_editor.draft()); }).enabledWhen(canSave),
        });
}

} // namespace dizur
