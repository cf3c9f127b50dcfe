#pragma once

#include "support/testing.h"

#include <QKeySequence>
#include <QWidget>

namespace dizur {

/// Which control: the one that shows this text, or has it as its label or tooltip. Only what a user can reach counts,
/// so with a dialog open, only the dialog and the snack bars.
struct Target {
    Target(const char* text) : Target(QString::fromUtf8(text)) {}
    Target(QString text) : text(std::move(text)) {}

    QString text;
    bool partial = false;
    QString beside;
    qsizetype index = 0;
};

/// A text that holds this one.
Target containing(const QString& part);
/// Of several alike, the one nearest to a text: in the same row or card, say.
Target beside(const QString& text, Target target);
/// Of several alike, this one from the top, counting from 0.
Target nth(qsizetype index, Target target);

/// Uses a window as a person would. Each step waits until its control is there and enabled, scrolls it into sight and
/// sends real input events. When it waits in vain, the test ends with a list of all that is shown.
class UiDriver {
public:
    virtual ~UiDriver() = default;

    void click(const Target& target);
    /// Replaces the text of a field.
    void type(const Target& field, const QString& text);
    /// Opens a drop-down or a menu, and picks from it.
    void select(const Target& control, const QString& option);
    /// Picks from the menu or the suggestions that are open.
    void pick(const QString& option);
    /// To whatever has the focus.
    void press(const QKeySequence& key);
    void drag(const Target& from, const Target& to);

    /// For canvases. Points are in the widget's coordinates.
    void clickAt(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton);
    void dragAt(QWidget* widget, QPoint from, QPoint to);

    /// Waits until it is shown, or gone.
    QWidget* see(const Target& target);
    void seeGone(const Target& target);
    /// Waits until no task of any page runs, besides those that await an open page or dialog.
    void settle();

    /// These do not wait: first see() something that shows that the screen is ready.
    bool shows(const Target& target);
    qsizetype count(const Target& target);
    QStringList shownTexts();
    /// How many places within reach hold a square of this side, as the pictures of a list are.
    qsizetype countSquares(int side);
    /// The names of the buttons within reach, from the top: the enabled and the disabled.
    QStringList buttonNames();
    /// The names of the enabled text fields within reach that are empty, from the top.
    QStringList emptyFieldNames();
    /// The options of the menu or the suggestions that are open, if any.
    QStringList menuOptions();
    /// What the snack bars say.
    QStringList snackTexts();
    /// The dialog or menu on top, or else the window's content.
    QWidget* topLayer();

    /// These wait until the control is shown.
    bool isEnabled(const Target& target);
    /// Of a check box, a switch, a radio row, a chip, a segment or a list row.
    bool isSelected(const Target& target);
    /// What a field or a drop-down shows.
    QString valueOf(const Target& field);

    /// Waits for a widget of one's own.
    template <class W>
    W* widget()
    {
        W* found = nullptr;
        expect(
            [&] {
                for (QWidget* candidate : reachable())
                    found = found ? found : dynamic_cast<W*>(candidate);
                return found != nullptr;
            },
            u"a widget of the type asked for"_s);
        return found;
    }

    /// A stop of the screenshot tour, which is every test with "Tour" in its name. It lays the window out wide and
    /// narrow. Under scripts/screenshots it also saves NAME.png, and each theme and width in a folder of its own.
    void snap(const QString& name);

protected:
    virtual QWidget& rootWidget() = 0;
    /// Open pages and dialogs that the test itself waits for, and no page's task.
    virtual int routesAwaitedByTest() const { return 0; }

private:
    QList<QWidget*> reachable();
    QList<QWidget*> matches(const Target& target);
    QWidget* waitFor(const Target& target, const std::function<bool(QWidget*)>& fits, const QString& what);
    void expect(const std::function<bool()>& condition, const QString& what);
    QPoint bringIntoSight(QWidget* widget);
    QImage capture(int width, bool dark);
};

} // namespace dizur
