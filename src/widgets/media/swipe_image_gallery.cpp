/*
 * Shows pictures over the whole window, one page at a time, and moves between them by swipe, arrow
 * keys, edge arrows or thumbnails. Steps go through go(), which checks the range and the zoom.
 * goTo() then turns the page view, moves m_index and asks m_pictures for the new picture. The
 * header, caption, arrows and thumbnail frames read m_index through callables and so follow it.
 * While the picture is zoomed, steps are blocked, the bottom panel fades out and mayClose()
 * answers no.
 */
#include "widgets/media/swipe_image_gallery.h"

#include "widgets/kit/kit.h"
#include "widgets/media/gallery_page_view.h"
#include "widgets/media/gallery_pictures.h"
#include "widgets/media/photo_stage.h"

#include <QGraphicsOpacityEffect>
#include <QHoverEvent>

namespace dizur {
namespace {

/// Fades its content in and out. While it is on its way out it takes no clicks.
class Fading : public Box {
public:
    Fading(const View& content, const Condition& shown, double fullOpacity)
    {
        // The widget takes ownership of the effect, so nothing here deletes it.
        setGraphicsEffect(m_effect);
        m_effect->setOpacity(0);
        // The content stays visible until the opacity has reached 0. Following `shown` alone would
        // hide it at once and cut off the fade out.
        add(view(content).visibleWhen([this, shown] { return shown() || m_effect->opacity() > 0; }).widget());
        bind(shown, [this, fullOpacity](bool now) {
            setAttribute(Qt::WA_TransparentForMouseEvents, !now);
            fadeTo(now ? fullOpacity : 0);
        });
    }

private:
    void fadeTo(double target)
    {
        // The fade starts from the present opacity, so one that turns around midway does not jump:
        // from 0.4 towards 0, the halfway step gives 0.2.
        animate(this, 120, [this, target, from = m_effect->opacity()](double done) {
            m_effect->setOpacity(std::lerp(from, target, done));
            // The condition above depends on the opacity, which announces no changes itself. This
            // last step has it asked again, so that faded-out content is really hidden.
            if (done == 1)
                stateChanged();
        });
    }

    QGraphicsOpacityEffect* m_effect = new QGraphicsOpacityEffect;
};

class SwipeImageGallery : public Page {
public:
    SwipeImageGallery(QList<SwipeGalleryItem> items, qsizetype initialIndex) : m_pictures(std::move(items))
    {
        setFullWindow();
        // An empty list must leave here: the clamp below would get an upper bound of -1, and
        // item() would have nothing to return. m_view stays null, which isZoomed() allows for.
        if (count() == 0) {
            setBody(stage({text(u"Inga bilder"_s).align(Qt::AlignCenter)}));
            return;
        }
        // With four items, a start index of 9 becomes 3 and one of -2 becomes 0.
        m_index = std::clamp<qsizetype>(initialIndex, 0, count() - 1);
        m_view = new GalleryPageView([this] { return m_pictures.picture(); }, [this](int delta) { return go(delta); });
        // Makes Qt send the hover events that event() reads, also when no mouse button is down.
        setAttribute(Qt::WA_Hover);
        onKey(Qt::Key_Left, [this] { return go(-1); });
        onKey(Qt::Key_Right, [this] { return go(1); });

        const auto failure = [this] { return m_pictures.failure(); };
        const auto hasFailed = [failure] { return !failure().isEmpty(); };
        // Loading shows only while there is neither a picture nor a failure, so the two notices do
        // not show together.
        const View notices = stack({
            loadingState().visibleWhen([this] { return m_pictures.picture().isNull(); }).hiddenWhen(hasFailed),
            pictureFailure(u"Kunde inte öppna bilden"_s, failure).visibleWhen(hasFailed),
        });
        notices.widget()->setAttribute(Qt::WA_TransparentForMouseEvents); // a page with no picture can be swiped too
        setBody(stage({
            m_view,
            notices,
            edgeArrow(-1, Icon::ChevronLeft, u"Föregående bild"_s).align(Qt::AlignLeft | Qt::AlignVCenter),
            edgeArrow(1, Icon::ChevronRight, u"Nästa bild"_s).align(Qt::AlignRight | Qt::AlignVCenter),
            header().align(Qt::AlignLeft | Qt::AlignTop),
            make<Fading>(
                bottomPanel(), [this] { return !isZoomed(); }, 1)
                .align(Qt::AlignBottom),
        }));
    }

protected:
    Task<> start() override { return count() > 0 ? m_pictures.show(m_index) : ready(); }
    Task<bool> mayClose() override { return ready(!isZoomed()); }
    void onClosed() override { m_pictures.stop(); }

    bool event(QEvent* event) override
    {
        // The hover is only observed: each event still goes on to the base class. Leaving the page
        // counts as no edge, which hides the arrows.
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove)
            hover(edgeAt(static_cast<QHoverEvent*>(event)->position()));
        else if (event->type() == QEvent::HoverLeave)
            hover(0);
        return Page::event(event);
    }

private:
    static constexpr int edgeWidth = 112;

    qsizetype count() const { return m_pictures.items().size(); }
    // Needs a list that is not empty. m_index stays in range through the clamp in the constructor
    // and the test in canGo().
    const SwipeGalleryItem& item() const { return m_pictures.items()[m_index]; }
    bool isZoomed() const { return m_view && m_view->isZoomed(); }
    bool canGo(int delta) const { return !isZoomed() && m_index + delta >= 0 && m_index + delta < count(); }

    Task<> go(int delta) { return canGo(delta) ? goTo(m_index + delta) : ready(); }

    // Not a coroutine: the page has turned and m_index has moved by the time the task is returned,
    // and only the showing of the picture is left to wait for.
    Task<> goTo(qsizetype index)
    {
        if (index == m_index)
            return ready();
        // Only the direction counts, so a jump from page 2 to page 5 turns once, forwards. At this
        // point m_pictures has not yet been asked for the new page.
        m_view->turnPage(index > m_index ? 1 : -1);
        m_index = index;
        return m_pictures.show(index);
    }

    int edgeAt(QPointF position) const
    {
        // Keeps the strips at the top and bottom out, where the header and the bottom panel lie.
        constexpr int clearance = 70;
        if (position.y() < clearance || position.y() > height() - clearance)
            return 0;
        // At a width of 1000, x = 50 gives -1, x = 500 gives 0 and x = 900 gives 1. In a window
        // narrower than 224 the two edges overlap, and there they cancel out to 0.
        return int(position.x() >= width() - edgeWidth) - int(position.x() < edgeWidth);
    }

    void hover(int edge)
    {
        // Hover moves come in a stream, so the views are told only when the edge has changed.
        if (std::exchange(m_hoveredEdge, edge) != edge)
            stateChanged();
    }

    AnyView edgeArrow(int delta, Icon glyph, const QString& name)
    {
        // The padding is (112 - 64) / 2 = 24 on each side, which makes the arrow's box exactly as
        // wide as the edge that reveals it.
        constexpr int side = 64;
        const View button = tonalIconButton(glyph, name, [this, delta] { return go(delta); }).sized(side, side);
        return make<Fading>(
            padded((edgeWidth - side) / 2, button), [this, delta] { return m_hoveredEdge == delta && canGo(delta); },
            0.82);
    }

    AnyView header()
    {
        const auto position = [this] {
            return intText(m_index + 1) + u" / "_s + intText(count()) + (isZoomed() ? u" · zoomad"_s : QString());
        };
        return padded(8,
            shade(0.5,
                row().gap(12).of({
                    tonalIconButton(Icon::Close, u"Stäng"_s, [this] { close(); }),
                    column().gap(0).of({
                        text([this] { return item().title; }).size(17).bold().lines(1),
                        text(position).color(Color(QColor(Qt::white)).withOpacity(0.7)),
                    }),
                })));
    }

    View bottomPanel()
    {
        const auto itemCaption = [this] { return trim(item().caption); };
        Views tiles;
        for (qsizetype index = 0; index < count(); ++index)
            tiles.push_back(tile(index));
        return column()
            .padding({16, 0, 16, 14})
            .of({
                shade(0.7, text(itemCaption).centered().lines(6)).align(Qt::AlignHCenter).hiddenWhen([itemCaption] {
                    return itemCaption().isEmpty();
                }),
                onlyIf(count() > 1, scrollableRow(row(tiles).gap(7))),
            });
    }

    View tile(qsizetype index)
    {
        // The frame is a layer of its own, so a change of page rebuilds the border and leaves the
        // thumbnail alone.
        const auto isCurrent = [this, index] { return index == m_index; };
        const auto frame = [](bool current) {
            return panel().radius(7).border(
                current ? Color(Tone::Primary) : Color(QColor(Qt::white)).withOpacity(0.38), current ? 3 : 1);
        };
        // Read afresh each time, so the tile changes from the icon to the thumbnail if the item's
        // image gets a key later.
        const auto source = [this, index] { return m_pictures.items()[index].image; };
        const auto isAtHand = [source] { return !source().key.isEmpty(); };
        const View layers = stack({
            icon(Icon::Photo)
                .color(Color(QColor(Qt::white)).withOpacity(0.7))
                .align(Qt::AlignCenter)
                .hiddenWhen(isAtHand),
            picture(source).cover().radius(7).sized(42, 54).visibleWhen(isAtHand),
            rebuildOn(isCurrent, frame),
        });
        // A tap uses goTo() because it may jump several pages. It needs no zoom test, as the panel
        // around it takes no clicks while zoomed.
        return panel(layers)
            .sized(42, 54)
            .radius(7)
            .named(u"Bild "_s + intText(index + 1))
            .onTap([this, index] { return goTo(index); })
            .revealedWhen(isCurrent);
    }

    GalleryPictures m_pictures;
    GalleryPageView* m_view = nullptr;
    qsizetype m_index = 0;
    /// -1 for the left, 1 for the right.
    int m_hoveredEdge = 0;
};

} // namespace

Task<> openSwipeImageGallery(Surface& opener, QList<SwipeGalleryItem> items, qsizetype initialIndex)
{
    return opener.open<SwipeImageGallery>(std::move(items), initialIndex);
}

} // namespace dizur
