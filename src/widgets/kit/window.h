#pragma once

#include "platform/clock.h"
#include "widgets/kit/dialog.h"
#include "widgets/kit/dynamic.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// The application's one window: its content, the dialogs and menus above that, and the snack bars on top.
class Window : public Surface {
public:
    struct Snack {
        QString text;
        std::chrono::milliseconds duration; ///< zero: until it is dismissed
        QString actionLabel;
        Action action;
    };

    Window();
    ~Window() override;

    static Window* current();

    /// Closes what was shown, with its dialogs.
    void setContent(const Builder& build);

    /// Covers the window with `overlay` until that is retired or `opener` is closed.
    void addOverlay(QWidget* overlay, QWidget* opener);
    void showSnack(Snack snack);
    /// Takes away the snack bar with this text before its time.
    void hideSnack(const QString& text);

    /// Whether any open page or dialog, shown or below another, holds input that has not been saved.
    bool holdsUnsavedInput() const;

    /// How the window closes once the user has agreed to lose what it holds. By default it closes itself; a host that
    /// owns the native window closes that.
    void setCloser(Callback<void()> closer) { m_closer = std::move(closer); }

    /// The topmost overlay that takes the keyboard, or else the content.
    QWidget* activeLayer() const;
    /// Whether it is shown, and no dialog covers it.
    bool isWithinReach(const QWidget* widget) const;
    bool hasUsefulFocus() const;

    static void listenForKeys(Surface* surface);

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void arrange(QRect area) override;
    bool eventFilter(QObject* target, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    /// Coming back to the window, the focus returns to the control that had it. Where that has gone, as a rebuild takes
    /// it, Qt would focus the first control in the order in which they were made, wherever it lies, even behind a
    /// dialog: the focus stays on nothing instead, and the next Tab starts at the top of what is within reach.
    void changeEvent(QEvent* event) override;
    /// The close button and Alt+F4 ask before they discard unsaved input.
    void closeEvent(QCloseEvent* event) override;

private:
    bool handleKey(const QKeyEvent& event);
    Task<> closeAfterAsking();

    Slot* m_content = new Slot;
    Box* m_snacks = new Flow(Flow::Kind::Column);
    QList<QPointer<QWidget>> m_overlays;
    Callback<void()> m_closer;
    BusyFlag m_askingToClose;
    bool m_closeAgreed = false;
};

/// Whether the open pages and dialogs may be left for something else: true when none holds unsaved input, or when the
/// user agrees to discard it. `question` is asked in place of confirmDiscard(), for a way out that says more.
Task<bool> mayDiscardUnsavedInput(Surface& asker, std::optional<Question> question = {});

/// Whether a page, a dialog or a section shown within `part` holds unsaved input, or, in a dialog, whether the user has
/// changed a field or a choice within it: what building `part` anew would lose. What `besides` reports of itself is
/// left out, for a rebuild that it outlives with all that it holds, as a page whose input lives in its model does.
bool holdsUnsavedInput(const QWidget* part, const Surface* besides = nullptr);

/// Whether what is shown within `part` alone may be discarded, as when another tab, another record or another mode
/// takes its place: true when nothing in it holds unsaved input, or when the user agrees. A part that is gone may go.
Task<bool> mayReplace(Surface& asker, QPointer<QWidget> part);

/// Runs `reload` on `surface` each time `counter` changes while it is shown, as for serverReturns(): a reload that the
/// user did not ask for. While the window holds unsaved input it waits, and runs once nothing does, so that rebuilding
/// what is shown never takes a form or a dialog, or what was typed in them, with it unasked.
void reloadWhenChanged(Surface& surface, Value<int> counter, Action reload);

} // namespace dizur
