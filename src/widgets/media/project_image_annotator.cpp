/*
 * Opens a full window where markings are drawn on a photo, and gives them back as JSON. start()
 * decodes the image bytes, and once m_photo is set the toolbar and the canvas take the place of
 * the spinner. Tool, colour, selection and markings live in m_editing, which the toolbar, the
 * canvas and the actions share. save() encodes the markings, stores them if a store was given, and
 * finishes the page when that has succeeded.
 */
#include "widgets/media/project_image_annotator.h"

#include "widgets/kit/kit.h"
#include "widgets/media/annotation_canvas.h"
#include "widgets/media/photo_stage.h"

#include <QTextEdit>

namespace dizur {
namespace {

/// Gives the trimmed text; empty when the dialog was cancelled.
Task<QString> askForText(Surface& opener, QString initial)
{
    static const QStringList tokens =
        u"Ω kΩ MΩ µ µF nF pF µH mH mV V µA mA A Hz kHz MHz mW W °C ± Δ ≤ ≥ × →"_s.split(u' ');
    // The field writes into this local, which lives in the coroutine until the question is
    // answered.
    QString entered = initial;
    const TextFieldView field = textArea({}, entered, 2, 5).hint(u"Exempel: R1 = 4,7 kΩ · mät här…"_s).autofocus();
    auto* editor = field.widget()->findChild<QTextEdit*>();
    // The cursor goes to the end the first time, so that typing continues after the old text.
    // Later focus, such as after a chip below, must leave it where it is.
    field.onFocus([editor, first = true]() mutable {
        if (std::exchange(first, false))
            editor->moveCursor(QTextCursor::End);
    });
    Views buttons;
    for (const QString& token : tokens) {
        // Inserted at the cursor, in place of any selected text. The focus then returns to the
        // field so that typing can go on.
        buttons.push_back(chip(token, Icon::None, [token, editor] {
            editor->insertPlainText(token);
            editor->setFocus();
        }));
    }
    const bool accepted = co_await ask(opener,
        {
            .title = initial.isEmpty() ? u"Textruta"_s : u"Redigera text"_s,
            .content = column({field, text(u"Elektronik och enheter"_s).medium(), wrap(buttons)}).gap(12),
            .accept = initial.isEmpty() ? u"Lägg till"_s : u"Spara"_s,
            .width = 668,
        });
    // Cancelling and accepting a blank text look the same to the callers, which then change
    // nothing.
    co_return accepted ? trim(entered) : QString();
}

class ProjectImageAnnotator : public PageOf<QString> {
public:
    ProjectImageAnnotator(QByteArray imageBytes, const QString& annotationsJson, AnnotationsStore store)
        : m_imageBytes(std::move(imageBytes)),
          m_store(std::move(store)),
          m_saved(WorkshopAnnotation::decodeList(annotationsJson)),
          m_editing(m_saved)
    {
        const auto isEmpty = [this] { return m_editing.items().isEmpty(); };
        const auto isDecoded = [this] { return !m_photo.isNull(); };
        const auto hasText = [this] { return isTextSelected(); };
        // Made once the photo is decoded, since the canvas is handed m_photo as it is at that
        // moment.
        const auto canvas = [this] {
            return make<AnnotationCanvas>(m_editing, m_photo, [this](QPointF point) { return addText(point); });
        };
        setFullWindow();
        setTitle(u"Markera projektbild"_s);
        setActions({
            iconButton(Icon::Edit, u"Redigera vald text"_s, [this] { return editSelectedText(); }).visibleWhen(hasText),
            iconButton(Icon::Delete, u"Ta bort vald markering"_s, [this] { m_editing.deleteSelected(); })
                .visibleWhen([this] { return m_editing.selected(); }),
            iconButton(Icon::Undo, u"Ångra senaste"_s, [this] { m_editing.undo(); }).disabledWhen(isEmpty),
            iconButton(Icon::LayersClear, u"Rensa alla markeringar"_s, [this] { return clearAll(); })
                .disabledWhen(isEmpty),
            filledButton(u"Spara markeringar"_s, Icon::Save, [this] { return save(); }).busyWhile(m_saving),
        });
        // One of three layers is seen: the spinner until start() ends, then the canvas or the
        // failure.
        setBody(column().gap(0).of({
            toolbar().visibleWhen(isDecoded),
            stage({
                when(isDecoded, canvas),
                loadingState().hiddenWhen(isDecoded).hiddenWhen(&m_failed),
                pictureFailure().visibleWhen(&m_failed),
            }),
        }));
    }

    /// A marking drawn, moved or taken away since it opened.
    bool hasUnsavedInput() const override { return m_editing.items() != m_saved || m_editing.activeAnnotation(); }

protected:
    /// Not while its markings are stored.
    Task<bool> mayClose() override { return ready(!m_saving); }

    Task<> start() override
    {
        // A picture that cannot be decoded becomes a null image here, and the page stays open to
        // say so.
        m_photo = (co_await orNothing(ZoomImage::load(PictureSource::bytes(m_imageBytes)))).value_or(ZoomImage());
        m_failed = m_photo.isNull();
    }

private:
    FlowView toolbar()
    {
        const View tools = row().gap(4).of({
            toolButton(AnnotationTool::Move, Icon::OpenWith, u"Markera / flytta"_s),
            toolButton(AnnotationTool::Pen, Icon::Gesture, u"Frihand"_s),
            toolButton(AnnotationTool::Arrow, Icon::NorthEast, u"Pil"_s),
            toolButton(AnnotationTool::Rect, Icon::CropSquare, u"Rektangel"_s),
            toolButton(AnnotationTool::Ellipse, Icon::RadioButtonUnchecked, u"Cirkel / ellips"_s),
            toolButton(AnnotationTool::Text, Icon::TextFields, u"Textruta"_s),
            toolButton(AnnotationTool::Eraser, Icon::AutoFixOff, u"Ta bort markering"_s),
        });
        const View colors = row({
            text(u"Färg:"_s),
            swatch(WorkshopAnnotation::defaultColor, u"Röd"_s),
            swatch(0xFFFFCC00, u"Gul"_s),
            swatch(0xFF34C759, u"Grön"_s),
            swatch(0xFF00A7FF, u"Blå"_s),
            swatch(0xFFFFFFFF, u"Vit"_s),
        });
        const auto isMoving = [this] { return m_editing.tool() == AnnotationTool::Move; };
        return wrap().gap(16).padding({12, 8}).of({
            tools,
            colors,
            text([this] { return intText(m_editing.items().size()) + u" markeringar"_s; }),
            caption(u"Klicka och dra. Nära en pilspets/ände flyttas bara den punkten."_s).visibleWhen(isMoving),
        });
    }

    View toolButton(AnnotationTool tool, Icon glyph, const QString& name)
    {
        return iconButton(glyph, name, [this, tool] { m_editing.setTool(tool); }).selectedWhen([this, tool] {
            return m_editing.tool() == tool;
        });
    }

    View swatch(QRgb color, const QString& name)
    {
        // QColor reads the number as alpha, red, green and blue, and ignores the alpha: 0xFF34C759
        // is 52, 199, 89.
        const auto disc = [color](bool current) {
            return panel()
                .background(QColor(color))
                .radius(14)
                .border(current ? Color(Tone::Primary) : Color(QColor(0, 0, 0, 115)), current ? 3 : 1);
        };
        // The disc is rebuilt when its colour is chosen or left, as its border goes between 1 and
        // 3 wide.
        return panel(rebuildOn([this, color] { return m_editing.color() == color; }, disc))
            .radius(14)
            .sized(28, 28)
            .named(name)
            .tooltip(name)
            .onTap([this, color] { m_editing.setColor(color); });
    }

    bool isTextSelected() const { return m_editing.selected() && m_editing.selected()->type == AnnotationType::text; }

    Task<> addText(QPointF point)
    {
        // The point of the press is kept in the coroutine while the text is typed, and the marking
        // is placed there afterwards.
        if (const QString entered = co_await askForText(*this, {}); !entered.isEmpty())
            m_editing.addText(point, entered);
    }

    Task<> editSelectedText()
    {
        // The selection is dereferenced below, so it must exist and be a text marking.
        if (!isTextSelected())
            co_return;
        if (const QString entered = co_await askForText(*this, m_editing.selected()->text.value_or(QString()));
            !entered.isEmpty())
            m_editing.setSelectedText(entered);
    }

    Task<> clearAll()
    {
        if (co_await confirm(*this, u"Rensa alla markeringar?"_s,
                u"Originalbilden påverkas inte. Endast markeringarna tas bort."_s, u"Rensa"_s))
            m_editing.clear();
    }

    Task<> save()
    {
        // A second call during the wait would store the markings and finish the page twice.
        if (m_saving)
            co_return;
        const auto saving = m_saving.hold();
        // Encoded before the wait, so that what is stored and what the page gives back are the
        // same text.
        const QString json = WorkshopAnnotation::encodeList(m_editing.items());
        if (m_store) {
            try {
                co_await m_store(json);
            } catch (const Error& error) {
                // The page stays open with its markings, and returning releases m_saving, so that
                // saving can be tried again.
                showMessage(u"Kunde inte spara markeringar: "_s + error.text());
                co_return;
            }
        }
        finish(json);
    }

    QByteArray m_imageBytes;
    AnnotationsStore m_store;
    BusyFlag m_saving;
    // Must stay above m_editing, which is initialised from it. It keeps the markings as they were
    // on opening, for hasUnsavedInput() to compare with.
    WorkshopAnnotations m_saved;
    AnnotationEditing m_editing;
    ZoomImage m_photo;
    // Needed beside m_photo, which is null both while the photo loads and after it has failed.
    bool m_failed = false;
};

} // namespace

Task<std::optional<QString>> showProjectImageAnnotator(
    Surface& opener, QByteArray imageBytes, QString annotationsJson, AnnotationsStore store)
{
    return opener.open<ProjectImageAnnotator>(std::move(imageBytes), annotationsJson, std::move(store));
}

} // namespace dizur
