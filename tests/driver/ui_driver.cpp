/*
 * Lets tests use the application's window as a user does, finding widgets by accessible name or
 * description and sending them mouse, key and wheel events. A Target is looked up among the
 * visible widgets of the active layer and those above it, and waitFor() repeats that lookup until
 * a widget fits or the wait fails with a list of the texts shown. Clicks and drags first scroll
 * the widget into sight and clear what covers it. Queries such as count() look once, without
 * waiting. The driver drains pending events around its actions, so that the next lookup sees their
 * effect.
 */
#include "driver/ui_driver.h"

#include "core/lists.h"
#include "widgets/kit/panel.h"
#include "widgets/kit/picture.h"
#include "widgets/kit/scrolling.h"
#include "widgets/kit/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QWheelEvent>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

namespace dizur {
namespace {

// Appends parents before their children. A hidden widget ends the descent, and so does one that is
// a window of its own, so nothing inside them is found.
void collectVisible(QWidget* widget, QList<QWidget*>& into)
{
    if (!widget->isVisible() || widget->isWindow())
        return;
    into.append(widget);
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        collectVisible(child, into);
}

bool isEditor(QWidget* widget)
{
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget);
}

// A button that lets mouse events through does not count, since a click on it lands on the widget
// behind it.
bool isControl(QWidget* widget)
{
    const auto* panel = dynamic_cast<Panel*>(widget);
    return isEditor(widget) || (panel && panel->isTappable())
        || (qobject_cast<QAbstractButton*>(widget) && !widget->testAttribute(Qt::WA_TransparentForMouseEvents));
}

bool isInSnackBar(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget->objectName() == "snack")
            return true;
    }
    return false;
}

/// Whether something else, such as a floating button, lies over this point of the widget.
bool isCovered(QWidget* widget, QPoint point)
{
    // The widget's own children may lie on top without covering it. Snack bars are ignored here
    // because scrolling does not move them away; bringIntoSight() dismisses them separately.
    const QWidget* top = widget->window()->childAt(widget->mapTo(widget->window(), point));
    return top && top != widget && !widget->isAncestorOf(top) && !isInSnackBar(top);
}

/// How many levels lie between the widget and the nearest container that also holds `other`.
int distance(const QWidget* widget, const QWidget* other)
{
    // Climbs from `other` until a container holds the widget. Two siblings give 1, two widgets in
    // neighbouring rows of one list give 2, and a widget inside `other` gives 0.
    int levels = 0;
    for (; other && !other->isAncestorOf(widget); other = other->parentWidget())
        ++levels;
    return levels;
}

void sendMouse(QTest::MouseAction action, QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    // Through the window, so that whatever lies on top gets the event. A second apart, so that none is a double click.
    QTest::lastMouseTimestamp += 1000;
    QTest::mouseEvent(action, widget->window()->windowHandle(), action == QTest::MouseMove ? Qt::NoButton : button, {},
        widget->mapTo(widget->window(), point));
}

} // namespace

Target containing(const QString& part)
{
    Target target(part);
    target.partial = true;
    return target;
}

Target beside(const QString& text, Target target)
{
    target.beside = text;
    return target;
}

Target nth(qsizetype index, Target target)
{
    target.index = index;
    return target;
}

QList<QWidget*> UiDriver::reachable()
{
    flushUpdates();
    QList<QWidget*> result;
    const QList<QWidget*> layers = Window::current()->shownChildren();
    // Layers below the active one are left out, so a control behind an open dialog cannot be found
    // or clicked by a test.
    for (QWidget* layer : layers.mid(layers.indexOf(Window::current()->activeLayer())))
        collectVisible(layer, result);
    return result;
}

QList<QWidget*> UiDriver::matches(const Target& target)
{
    const QList<QWidget*> all = reachable();
    const auto fits = [&](const QString& text) {
        return target.partial ? text.contains(target.text) : text == target.text;
    };
    QList<QWidget*> found = filtered(all, [&](QWidget* widget) {
        // Leaves out the snack bar widget itself, but its children can still match.
        return widget->objectName() != "snack"
            && (fits(widget->accessibleName()) || fits(widget->accessibleDescription()));
    });
    if (target.beside.isEmpty())
        return found;

    // The neighbour is the first widget with exactly this name; `partial` applies to the target's
    // own text only.
    const auto neighbour = firstWhere(all, [&](QWidget* widget) { return widget->accessibleName() == target.beside; });
    // The minimum below needs at least one match, so an empty list has to return here.
    if (!neighbour || found.isEmpty())
        return {};
    // Keeps the matches nearest to the neighbour, all of them on a tie. If three rows each have an
    // "Open" button at distances 1, 3 and 3, only the first remains, and the index then counts
    // within that result.
    const int nearest = std::ranges::min(mapped(found, [&](QWidget* widget) { return distance(widget, *neighbour); }));
    return filtered(found, [&](QWidget* widget) { return distance(widget, *neighbour) == nearest; });
}

void UiDriver::expect(const std::function<bool()>& condition, const QString& what)
{
    if (!eventually(condition))
        throw std::runtime_error(
            (u"waited in vain for "_s + what + u". Shown:\n  "_s + shownTexts().join(u"\n  ")).toStdString());
}

// Looks the target up afresh at each attempt, so a widget that appears late or is replaced
// meanwhile is still found.
QWidget* UiDriver::waitFor(const Target& target, const std::function<bool(QWidget*)>& fits, const QString& what)
{
    drainEvents();
    QWidget* found = nullptr;
    expect(
        [&] {
            // A button wins over a heading with the same words.
            const QList<QWidget*> all = matches(target);
            const QList<QWidget*> controls = filtered(all, isControl);
            // value() gives null for an index past the end, so nth(1, ...) goes on waiting until a
            // second match exists.
            found = (controls.isEmpty() ? all : controls).value(target.index);
            return found && fits(found);
        },
        what + u" \""_s + target.text + u'"');
    return found;
}

// Returns a point in the widget's own coordinates, which clickAt() and dragAt() expect. It has to
// be used before anything scrolls again.
QPoint UiDriver::bringIntoSight(QWidget* widget)
{
    reveal(widget);
    flushUpdates();
    const auto pointInSight = [widget] {
        // Aims at the part in sight, not at the whole widget: if only the top 40 of 100 pixels
        // show, the point lies at height 19.
        const QRect inSight = widget->visibleRegion().boundingRect();
        return (inSight.isEmpty() ? widget->rect() : inSight).center();
    };
    QPoint point = pointInSight();

    // A user would scroll on until a floating button no longer covers it.
    Scroller* list = ancestorOf<Scroller>(widget);
    // Scrolls down in small turns, eight at most, and works the point out anew after each because
    // the widget has moved. A widget outside a Scroller is not scrolled, and after the last turn
    // the point is used even if still covered.
    for (int turn = 0; list && turn < 8 && isCovered(widget, point); ++turn) {
        const QPointF at = widget->mapTo(list, point);
        QWheelEvent wheel(at, list->mapToGlobal(at), {}, {0, -60}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list, &wheel);
        flushUpdates();
        point = pointInSight();
    }

    // A user would dismiss a snack bar that is in the way.
    for (QWidget* snack : rootWidget().findChildren<QWidget*>("snack")) {
        // A snack bar that holds the wanted widget stays, otherwise its own button could not be
        // clicked.
        if (snack->isVisible() && !snack->isAncestorOf(widget)
            && snack->rect().contains(snack->mapFromGlobal(widget->mapToGlobal(point))))
            retire(snack);
    }
    flushUpdates();
    return point;
}

void UiDriver::click(const Target& target)
{
    QWidget* widget = waitFor(target, &QWidget::isEnabled, u"the enabled control"_s);
    clickAt(widget, bringIntoSight(widget));
}

void UiDriver::clickAt(QWidget* widget, QPoint point, Qt::MouseButton button)
{
    sendMouse(QTest::MouseClick, widget, point, button);
    drainEvents();
}

void UiDriver::dragAt(QWidget* widget, QPoint from, QPoint to)
{
    QWidget* root = widget->window();
    // Both points are converted before the press, since the dragged widget may move and would take
    // its coordinates along.
    from = widget->mapTo(root, from);
    to = widget->mapTo(root, to);
    sendMouse(QTest::MousePress, root, from);
    // Moves in quarters, so that the drag is seen under way and not as one jump: from 0 to 100 it
    // passes 25, 50, 75 and 100.
    for (int step = 1; step <= 4; ++step)
        sendMouse(QTest::MouseMove, root, from + (to - from) * step / 4);
    sendMouse(QTest::MouseRelease, root, to);
    drainEvents();
}

void UiDriver::drag(const Target& from, const Target& to)
{
    QWidget* source = see(from);
    QWidget* destination = see(to);
    const QPoint start = bringIntoSight(source);
    // Mapped only after bringIntoSight(), because scrolling to the source can move the destination
    // too. The destination itself is not scrolled into sight.
    dragAt(source, start, source->mapFromGlobal(destination->mapToGlobal(destination->rect().center())));
}

void UiDriver::type(const Target& field, const QString& text)
{
    QWidget* editor =
        waitFor(field, [](QWidget* widget) { return isEditor(widget) && widget->isEnabled(); }, u"the field"_s);
    reveal(editor);
    editor->setFocus();
    // Selects the old content, so that the new text replaces it instead of being added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        // An empty text has nothing to commit, so the selection is deleted with a key.
        QTest::keyClick(editor, Qt::Key_Delete);
    } else {
        // Delivers the text in one piece as an input method would, so letters such as å and ö need
        // no key of their own.
        QInputMethodEvent input;
        input.setCommitString(text);
        QCoreApplication::sendEvent(editor, &input);
    }
    drainEvents();
}

void UiDriver::select(const Target& control, const QString& option)
{
    click(control);
    pick(option);
}

void UiDriver::pick(const QString& option)
{
    auto* list = widget<QListWidget>();
    // MatchFixedString alone ignores case; with the second flag the option must equal the whole
    // text exactly.
    const QList<QListWidgetItem*> items = list->findItems(option, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (items.isEmpty()) {
        QStringList offered;
        for (int row = 0; row < list->count(); ++row)
            offered.append(list->item(row)->text());
        throw std::runtime_error((u"no option \""_s + option + u"\" among: "_s + offered.join(u" | ")).toStdString());
    }
    // A row outside the viewport has no clickable place in it, so the row is scrolled in before
    // its rectangle is read.
    list->scrollToItem(items.first());
    clickAt(list->viewport(), list->visualItemRect(items.first()).center());
}

// Sends only the first key of the sequence. It goes to the window, so the widget with the focus
// receives it, such as the field that type() has just filled.
void UiDriver::press(const QKeySequence& key)
{
    drainEvents();
    QTest::keyClick(rootWidget().windowHandle(), key[0].key(), key[0].keyboardModifiers());
    drainEvents();
}

QWidget* UiDriver::see(const Target& target)
{
    return waitFor(target, [](QWidget*) { return true; }, u"the text"_s);
}

// Also succeeds at once if the target was never shown, so a test should see it first where that
// matters.
void UiDriver::seeGone(const Target& target)
{
    expect([&] { return matches(target).isEmpty(); }, u"\""_s + target.text + u"\" to go"_s);
}

void UiDriver::settle()
{
    expect(
        [this] {
            drainEvents();
            // A task may remain for each awaited route that the test does not await itself. With 3
            // awaited routes, 1 of them by the test, settling accepts up to 2 running tasks;
            // waiting for none would hang while a dialog is open.
            return Surface::runningTasks() <= Surface::awaitedRoutes() - routesAwaitedByTest();
        },
        u"the running tasks to end"_s);
}

// Does not wait for the target, which suits checks that something is absent. With nth(1, ...) at
// least two matches are needed.
bool UiDriver::shows(const Target& target)
{
    return count(target) > target.index;
}

// Counts headings and controls alike, whereas waitFor() drops the rest as soon as one control
// matches.
qsizetype UiDriver::count(const Target& target)
{
    drainEvents();
    return matches(target).size();
}

qsizetype UiDriver::countSquares(int side)
{
    drainEvents();
    // A picture may lie in a frame of its own size: count the places, not the widgets.
    QList<QPoint> places;
    for (const QWidget* widget : reachable()) {
        if (widget->size() == QSize(side, side) && !places.contains(widget->mapToGlobal(QPoint())))
            places.append(widget->mapToGlobal(QPoint()));
    }
    return places.size();
}

QStringList UiDriver::shownTexts()
{
    QStringList texts = mapped(reachable(), &QWidget::accessibleName);
    texts.removeAll(QString());
    return texts;
}

QStringList UiDriver::buttonNames()
{
    const auto isButton = [](QWidget* widget) {
        return isControl(widget) && !isEditor(widget) && !widget->accessibleName().isEmpty() && !isInSnackBar(widget);
    };
    return mapped(filtered(reachable(), isButton), &QWidget::accessibleName);
}

QStringList UiDriver::emptyFieldNames()
{
    const auto isEmptyField = [](QWidget* widget) {
        const auto* line = qobject_cast<QLineEdit*>(widget);
        const auto* area = qobject_cast<QTextEdit*>(widget);
        return widget->isEnabled() && !widget->accessibleName().isEmpty()
            && ((line && !line->isReadOnly() && line->text().isEmpty())
                || (area && !area->isReadOnly() && area->toPlainText().isEmpty()));
    };
    return mapped(filtered(reachable(), isEmptyField), &QWidget::accessibleName);
}

QStringList UiDriver::menuOptions()
{
    QStringList options;
    for (QWidget* widget : reachable()) {
        if (const auto* list = qobject_cast<QListWidget*>(widget)) {
            for (int row = 0; row < list->count(); ++row)
                options.append(list->item(row)->text());
        }
    }
    return options;
}

QStringList UiDriver::snackTexts()
{
    drainEvents();
    // Searches from the root widget and not through reachable(), so a snack bar is found whichever
    // layer is active.
    const QList<QWidget*> snacks = rootWidget().findChildren<QWidget*>("snack");
    return mapped(filtered(snacks, [](QWidget* snack) { return snack->isVisible(); }), &QWidget::accessibleName);
}

QWidget* UiDriver::topLayer()
{
    drainEvents();
    return Window::current()->activeLayer();
}

// Waits until the target is there, but not for its state: the answer is the state at that moment.
bool UiDriver::isEnabled(const Target& target)
{
    return see(target)->isEnabled();
}

bool UiDriver::isSelected(const Target& target)
{
    for (QWidget* widget = see(target); widget; widget = widget->parentWidget()) {
        // The text found may be a label inside the selectable widget, so the search climbs. The
        // first widget that has the property decides, even if its value is false; without the
        // property, the first button does.
        if (widget->property("selected").isValid())
            return widget->property("selected").toBool();
        if (const auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->isChecked();
    }
    return false;
}

QString UiDriver::valueOf(const Target& field)
{
    QWidget* widget = see(field);
    if (const auto* line = qobject_cast<QLineEdit*>(widget))
        return line->text();
    if (const auto* area = qobject_cast<QTextEdit*>(widget))
        return area->toPlainText();
    // Anything that is not an editor reports its value through its accessible description.
    return widget->accessibleDescription();
}

QImage UiDriver::capture(int width, bool dark)
{
    WorkshopTheme::setDark(dark);
    rootWidget().resize(width, rootWidget().height());
    // Settles the layout at the new width first, so that the repaint reaches the pictures which
    // that width shows.
    drainEvents();
    rootWidget().repaint(); // pictures begin to load when they are painted
    expect([] { return !picturesLoading(); }, u"the pictures to load"_s);
    drainEvents();
    return rootWidget().grab().toImage();
}

void UiDriver::snap(const QString& name)
{
    const QDir folder(qEnvironmentVariable("DIZUR_SCREENSHOTS"));
    // Remembered because capture() changes both the theme and the width, and the test goes on
    // after the snapshot.
    const bool wasDark = WorkshopTheme::isDark();
    const int width = rootWidget().width();
    // Both captures are made even if no screenshots are wanted, so the screen is still painted
    // narrow and wide, light and dark.
    const QImage lightNarrow = capture(700, false);
    const QImage darkWide = capture(1280, true);

    if (qEnvironmentVariableIsSet("DIZUR_SCREENSHOTS")) {
        const auto save = [&](const QImage& image, const QString& subfolder) {
            // A failed assertion leaves only this lambda; the remaining images are still tried and
            // the theme is restored.
            ASSERT_TRUE(folder.mkpath(subfolder) && image.save(folder.filePath(subfolder + u'/' + name + u".png"_s)));
        };
        save(lightNarrow, u"light-700"_s);
        save(darkWide, u"dark-1280"_s);
        save(capture(700, true), u"dark-700"_s);
        save(capture(1280, false), u"light-1280"_s);

        // copy() accepts a rectangle wider than the image, which makes room on the right: 1280 and
        // 700 pixels give 1980 at a device pixel ratio of 1.
        QImage both = darkWide.copy(0, 0, darkWide.width() + lightNarrow.width(), darkWide.height());
        // With a ratio of 1 the painter's coordinates are image pixels, matching the widths used
        // for the second picture.
        both.setDevicePixelRatio(1);
        QPainter(&both).drawImage(QRect(QPoint(darkWide.width(), 0), lightNarrow.size()), lightNarrow);
        save(both, u"."_s);
    }
    WorkshopTheme::setDark(wasDark);
    rootWidget().resize(width, rootWidget().height());
    drainEvents();
}

} // namespace dizur
