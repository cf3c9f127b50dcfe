#pragma once

#include "core/text.h"
#include "widgets/kit/dynamic.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// A modal dialog inside the window. Escape and a click outside ask it to close. It closes with its opener.
class Dialog : public Route {
public:
    Dialog();

    bool hasUnsavedInput() const override;

    /// Whether the user has changed a control within `part`, a part of this dialog that is to be built anew.
    bool holdsInputWithin(const QWidget* part) const;
    /// Lets go of what the user changed within `part`, once they have agreed to discard it.
    void forgetInputsWithin(const QWidget* part);

protected:
    void setTitle(Text title);
    /// Scrolls when it is too high.
    void setContent(const View& content);
    /// In place of setContent(), for what scrolls by itself or fills the dialog. It gets no padding.
    void setBody(const View& body);
    void setActions(const Views& buttons);

    /// 480 wide and as high as its content, unless set; never larger than the window.
    void setSize(int width, std::optional<int> height = {});
    /// Makes it fill a window that is narrower than this.
    void setFullWindowBelow(int width) { m_fullWindowBelow = width; }
    /// Makes it a sheet at the foot of the window.
    void setSheet() { m_sheet = true; }
    /// Whether a click outside, and whether Escape, ask it to close.
    void setDismissible(bool byClickOutside, bool byEscape);
    /// For a dialog whose closing hands what it holds to its opener, as a camera hands over the photos taken: Escape
    /// and a click outside close it as its own buttons do, without asking, while what hasUnsavedInput() reports still
    /// makes the window's close and a reload ask.
    void setHandsOverWhenClosed() { m_handsOver = true; }

    /// The text button that asks it to close.
    View cancelButton(const QString& label = u"Avbryt"_s);

    void attach(Surface& opener) override;
    void arrange(QRect area) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    /// Escape and a click outside.
    Task<bool> dismiss();
    /// Notes which of its controls the user has changed, as they are now.
    void noteInputs();

    Box* m_frame = new Flow(Flow::Kind::Column);
    Box* m_title = new Box;
    Box* m_body = new Box;
    Box* m_buttons = new Box;
    int m_width = 480;
    std::optional<int> m_height;
    int m_fullWindowBelow = 0;
    bool m_sheet = false;
    bool m_closesOnClickOutside = true;
    bool m_closesOnEscape = true;
    bool m_handsOver = false;
    /// Whether each control was changed by the user when last seen. A row that scrolls out of a list or is filtered
    /// away takes its controls with it, but not what the user chose or typed in them.
    QList<std::pair<QPointer<QObject>, bool>> m_inputs;
    /// Controls whose input the user agreed to discard, which are not remembered when they go.
    QList<QPointer<QObject>> m_discarded;
};

template <class Result>
using DialogOf = Returning<Result, Dialog>;

/// A dialog that is no more than a question or a few fields. The fields may be bound to the locals of the coroutine
/// that awaits it:
///
///     QString name;
///     if (co_await ask(*this, {.title = u"Ny plats"_s, .content = textField(u"Namn"_s, name), .accept = u"Spara"_s}))
struct Question {
    QString title;
    QString message;
    View content;
    QString accept = u"OK"_s;     ///< empty for no such button
    QString cancel = u"Avbryt"_s; ///< empty for no such button
    bool destructive = false;
    Condition canAccept = true;
    /// Checks or saves before the dialog closes. If it throws, the dialog stays open with the message and all that was
    /// typed: a RefusedInput's until a field that it is about changes, any other until the next press. It cannot be
    /// closed while this runs.
    Action onAccept;
    bool acceptsOnEnter = false;
    bool dismissible = true; ///< by a click outside
    int width = 480;
    /// Its fields show what the user typed before, as when a refused form comes back: closing it asks first, changed or
    /// not.
    bool holdsInput = false;
};

/// Whether the user accepted.
Task<bool> ask(Surface& opener, Question question);

/// "Avbryt", and a filled button that names the action.
Task<bool> confirm(Surface& opener, QString title, QString message, QString action);
Task<bool> confirmDestructive(Surface& opener, QString title, QString message, QString action);
/// Whether what has not been saved may be discarded: the question of every way that leaves it.
Task<bool> confirmDiscard(Surface& opener);

/// A message with one button.
Task<> inform(Surface& opener, QString title, QString message, QString button = u"Stäng"_s);

enum class ChoiceStyle {
    List,    ///< a row for each option
    Sheet,   ///< the same at the foot of the window
    Buttons, ///< "Avbryt" and a button for each option, the last one filled
};

namespace detail {
Task<std::optional<qsizetype>> chooseIndex(
    Surface* opener, QString title, QString message, QList<Option<qsizetype>> options, ChoiceStyle style);

template <class T>
QList<Option<qsizetype>> indexed(const QList<Option<T>>& options)
{
    QList<Option<qsizetype>> result;
    for (const Option<T>& option : options)
        result.append({result.size(), option.label, option.icon, option.detail, option.enabled});
    return result;
}
} // namespace detail

/// The option that the user chose.
template <class T>
Task<std::optional<T>> choose(Surface& opener, QString title, QList<Option<T>> options,
    ChoiceStyle style = ChoiceStyle::List, QString message = {})
{
    const auto index = co_await detail::chooseIndex(&opener, title, message, detail::indexed(options), style);
    co_return index ? std::optional<T>(std::in_place, options[*index].value) : std::nullopt;
}

} // namespace dizur
