/*
 * Shows one project image in a dialog with its annotations drawn over it, and lets the user copy,
 * save, annotate or hand it over. The annotation JSON is decoded once into a list that the photo
 * view reads through a pointer, and that copying, saving and the editor start from. That list is
 * replaced only after the store callback has succeeded. Actions that belong to the opener do not
 * run in here: the dialog finishes with the action as its result, and the opening function
 * performs it afterwards.
 */
#include "widgets/media/project_image_viewer.h"

#include "platform/pickers.h"
#include "services/media/annotation_renderer.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/popup.h"
#include "widgets/media/photo_stage.h"
#include "widgets/media/project_image_annotator.h"

namespace dizur {
namespace {

/// Its result is the action that the image is handed over to.
class ProjectImageViewer : public DialogOf<Action> {
public:
    explicit ProjectImageViewer(const ViewedImage& image)
        : m_image(image),
          m_source(PictureSource::bytes(image.bytes)),
          m_annotations(WorkshopAnnotation::decodeList(image.annotationsJson))
    {
        setSize(1180, 820);
        setFullWindowBelow(700);
        onKey(QKeySequence::Copy, [this] { return copy(); });
        setBody(column().gap(0).of({
            row()
                .padding({20, 0, 12, 12})
                .of({
                    text(image.caption).size(20).medium().lines(2).grow(),
                    iconButton(Icon::Close, u"Stäng"_s, [this] { close(); }),
                }),
            divider(),
            withContextMenu(
                stage({annotatedPhoto(m_source, &m_annotations, pictureFailure())}), [this] { return contextMenu(); })
                .grow(),
            footer(),
        }));
    }

private:
    View footer()
    {
        // A callable and not a fixed text, since the list can go from empty to filled, or back,
        // while the viewer is open.
        const auto annotateLabel = [this] {
            return m_annotations.isEmpty() ? u"Markera bilden"_s : u"Redigera markeringar"_s;
        };
        // handOver() is evaluated even for an action that was not given, as C++ evaluates
        // arguments before the call. That only wraps the empty action; without its button nothing
        // can run it.
        return wrap()
            .alignItems(Qt::AlignRight)
            .padding({20, 12, 16, 0})
            .of({
                text(m_image.imageKind).muted().lines(1).maxWidth(210),
                onlyIf(bool(m_image.onAnnotationsSaved),
                    outlinedButton(annotateLabel, Icon::Gesture, [this] { return annotate(); }).disabledWhen(m_busy)),
                outlinedButton(u"Kopiera till urklipp"_s, Icon::ContentCopy, [this] { return copy(); })
                    .disabledWhen(m_busy),
                labelledMenuButton(u"Spara"_s, Icon::SaveAlt, saveItems()).tooltip(u"Spara bild"_s),
                onlyIf(bool(m_image.onPublishDummies),
                    outlinedButton(u"Publicera till dummies"_s, Icon::MenuBook, handOver(m_image.onPublishDummies))
                        .disabledWhen(m_busy)),
                onlyIf(bool(m_image.onAnalyze),
                    filledButton(u"AI-analysera bilden"_s, Icon::AutoAwesome, handOver(m_image.onAnalyze))
                        .disabledWhen(m_busy)),
            });
    }

    Action handOver(const Action& action)
    {
        // A press runs nothing yet. It closes the dialog with a copy of the action as the result,
        // so the action can outlive the viewer.
        return [this, action] { finish(action); };
    }

    QList<MenuItem> saveItems()
    {
        return {{u"Spara som…"_s, [this] { return save(true); }},
            {u"Spara originalbild som…"_s, [this] { return save(false); }}};
    }

    QList<MenuItem> contextMenu()
    {
        // The group mark must be set before the copy item is prepended, while the first save item
        // is still first in the list.
        QList<MenuItem> items = saveItems();
        items.first().startsGroup = true;
        // The enabled state is read once, as the list is built, unlike the buttons, which follow
        // m_busy.
        items.prepend(
            {.label = u"Kopiera till urklipp  Ctrl+C"_s, .action = [this] { return copy(); }, .enabled = !m_busy});
        if (m_image.onPublishDummies)
            items.append({.label = u"Publicera till dummies"_s,
                .action = handOver(m_image.onPublishDummies),
                .enabled = !m_busy,
                .startsGroup = true});
        return items;
    }

    /// A save that fails, whether in drawing the markings, in the dialog or on the disk, ends without a message, and
    /// nothing is said to be saved.
    Task<> save(bool withAnnotations)
    {
        // Drawing the markings is a wait in which the viewer can close, so the file dialog opens
        // only if the viewer is still shown. Otherwise the path stays empty and the method ends
        // quietly.
        try {
            std::optional<QString> path;
            if (withAnnotations) {
                const QByteArray png = co_await renderAnnotatedImage(m_image.bytes, m_annotations);
                if (isShown())
                    path = co_await Pickers::get().saveFile(
                        u"Spara bild med markeringar"_s, u"projektbild_markerad.png"_s, png);
            } else {
                path = co_await Pickers::get().saveFile(
                    u"Spara originalbild"_s, u"projektbild_original.jpg"_s, m_image.bytes);
            }
            // Without a path there is nothing to report, and a viewer that closed during the wait
            // gets no message.
            if (path && isShown())
                showMessage(u"Sparad: "_s + *path);
        } catch (const Error&) {
        }
    }

    Task<> annotate()
    {
        // Stored from the editor, so that a failure keeps every marking drawn for another press.
        co_await showProjectImageAnnotator(*this, m_image.bytes, WorkshopAnnotation::encodeList(m_annotations),
            [this](QString json) { return storeAnnotations(json); });
    }

    // The busy flag is held from here and not from annotate(), so it covers the storing and not
    // the time spent drawing.
    Task<> storeAnnotations(QString json)
    {
        const auto busy = m_busy.hold();
        // The order matters: if the store throws, the next line is skipped, the old markings stay
        // on screen and the editor gets the exception.
        co_await m_image.onAnnotationsSaved(json);
        m_annotations = WorkshopAnnotation::decodeList(json);
    }

    Task<> copy()
    {
        // Ctrl+C comes straight here without passing a button, so disabling the buttons is not
        // enough to keep a second copy from starting.
        if (m_busy)
            co_return;
        const auto busy = m_busy.hold();
        co_await copyAnnotatedImage(*this, m_source, m_annotations);
    }

    const ViewedImage m_image;
    const PictureSource m_source;
    // The photo view holds a pointer to this list, so it is assigned in place and must live as
    // long as the view.
    WorkshopAnnotations m_annotations;
    BusyFlag m_busy;
};

} // namespace

Task<> openProjectImageViewer(Surface& opener, ViewedImage image)
{
    // An empty result means that no action was handed over, and then nothing more happens.
    if (const std::optional<Action> next = co_await opener.open<ProjectImageViewer>(image))
        perform(&opener, *next);
}

} // namespace dizur
