/*
 * Lays out modal dialogs as a column of title, body and buttons over a dimmed window, and tracks
 * which controls the user has changed so that closing can ask first. The yes-or-no helpers all end
 * in ask(), which opens a QuestionDialog and waits; its button or Enter runs the question's
 * onAccept, and only success finishes the dialog. Lists of options go through a ChoiceDialog,
 * which finishes with an index. Changes are noted after every action, since a control may be gone
 * by the time the dialog is asked about unsaved input.
 */
#include "widgets/kit/dialog.h"

#include "widgets/kit/buttons.h"
#include "widgets/kit/field_frame.h"
#include "widgets/kit/label.h"
#include "widgets/kit/panel.h"
#include "widgets/kit/rows.h"
#include "widgets/kit/scrolling.h"
#include "widgets/kit/window.h"

#include <QKeyEvent>
#include <QPainter>

namespace dizur {
namespace {

constexpr int cornerRadius = 16;

class QuestionDialog : public DialogOf<bool> {
public:
    QuestionDialog(Question question, TaskQueue* accepting) : m_question(std::move(question)), m_accepting(accepting)
    {
        // The parameter has been moved from, so everything below reads the member.
        const Question& q = m_question;
        setSize(q.width);
        setDismissible(q.dismissible, true);
        setTitle(q.title);
        const View content = column({text(q.message).selectable(), view(q.content).disabledWhen(m_busy)}).gap(12);
        // Kept outside the scrolling part, so the message stays in view however long the content
        // is.
        const View failure =
            padded({24, 8, 24, 0}, errorLine(&m_error)).visibleWhen([this] { return !m_error.isEmpty(); });
        setBody(column({sizingOf(content.widget()).fillsHeight ? View(padded({24, 8}, content))
                                                               : scrollable(content).padding({24, 8}),
                           failure})
                .gap(0));

        const auto button =
            filledButton(q.accept, [this] { return accept(); }).busyWhile(m_busy).enabledWhen(q.canAccept);
        setActions({
            onlyIf(!q.cancel.isEmpty(), view(cancelButton(q.cancel)).disabledWhen(m_busy)),
            onlyIf(!q.accept.isEmpty(), q.destructive ? button.destructive() : button),
        });
    }

    bool hasUnsavedInput() const override { return m_question.holdsInput || Dialog::hasUnsavedInput(); }

protected:
    Task<bool> mayClose() override { return ready(!m_busy); }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter bypasses the button, so the conditions that disable the button are checked again
        // here.
        if (m_question.acceptsOnEnter && isEnterKey(*event) && !m_busy && m_question.canAccept())
            run(accept());
    }

private:
    Task<> accept()
    {
        // Set before the first wait, so that a second press cannot start another run and
        // mayClose() refuses meanwhile. The turn in the queue is held until this coroutine ends,
        // which is what askThrough() waits for.
        const auto busy = m_busy.hold();
        const auto turn = co_await m_accepting->enter();
        m_error.clear();
        try {
            co_await m_question.onAccept();
            finish(true);
        } catch (const Error& error) {
            m_error = Refusal::of(error);
        }
    }

    Question m_question;
    TaskQueue* m_accepting;
    BusyFlag m_busy;
    Refusal m_error;
};

class ChoiceDialog : public DialogOf<qsizetype> {
public:
    ChoiceDialog(
        const QString& title, const QString& message, const QList<Option<qsizetype>>& options, ChoiceStyle style)
    {
        setTitle(title);
        if (style == ChoiceStyle::Buttons) {
            Views buttons = {cancelButton()};
            for (const Option<qsizetype>& option : options) {
                const auto pick = [this, index = option.value] { finish(index); };
                // Values are positions in the list, so they are unique: of 0, 1 and 2, only 2 gets
                // the filled button.
                const bool isLast = option.value == options.last().value;
                buttons.push_back((isLast ? filledButton(option.label, option.icon, pick)
                                          : outlinedButton(option.label, option.icon, pick))
                        .enabledWhen(option.enabled));
            }
            setContent(text(message));
            setActions(buttons);
            return;
        }
        const auto entry = [this](const Option<qsizetype>& option) {
            return listRow(option.label)
                .leading(option.icon)
                .subtitle(option.detail)
                .enabledWhen(option.enabled)
                .onTap([this, &option] { finish(option.value); });
        };
        setBody(virtualList(options, entry)
                .gap(0)
                .padding({12, 8})
                .header(onlyIf(!message.isEmpty(), padded({12, 0, 12, 8}, text(message)))));
        setActions({cancelButton()});
        if (style == ChoiceStyle::Sheet)
            setSheet();
    }
};

/// Calls `visit` for each control within `root` that the user fills in and that is still in use.
template <class Visit>
void forEachInput(const QWidget* root, Visit visit)
{
    for (QObject* child : root->findChildren<QObject*>()) {
        const auto* input = dynamic_cast<const UserInput*>(child);
        // An input need not be a widget: an InputMark is a plain child object, and its parent
        // widget then decides whether it is in use.
        const QObject* holder = child->isWidgetType() ? child : child->parent();
        // A retired row may have let go of what its controls read.
        if (input && holder && holder->isWidgetType() && !Node::isRetired(static_cast<const QWidget*>(holder)))
            visit(child, *input);
    }
}

Task<bool> askThrough(Surface* opener, Question question)
{
    // Lives in this coroutine and not in the dialog, so it can still be waited for when the dialog
    // is gone.
    TaskQueue accepting;
    const auto accepted = co_await opener->open<QuestionDialog>(std::move(question), &accepting);
    // The dialog may have been torn down in the middle of onAccept, which still uses the caller's locals.
    co_await accepting.enter();
    // The dialog finishes only with true, and closing it any other way gives no value, so having
    // one means accepted.
    co_return accepted.has_value();
}

} // namespace

Dialog::Dialog()
{
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::ClickFocus);
    add(m_frame);
    FlowView(m_frame).gap(0).padding({0, 12});
    m_frame->add(m_title);
    m_frame->add(view(m_body).grow().widget());
    m_frame->add(m_buttons);
    m_buttons->setObjectName("dialog-buttons"); // the window keeps its snack bars off them
    onKey(Qt::Key_Escape, [this] { return m_closesOnEscape ? dismiss() : ready(false); });
    // Read after every action, before the rows that it hides are taken away.
    bind([this] { noteInputs(); });
}

Task<bool> Dialog::dismiss()
{
    return m_handsOver ? requestClose() : requestDismiss();
}

void Dialog::noteInputs()
{
    forEachInput(this, [this](QObject* object, const UserInput& input) {
        if (m_discarded.contains(object))
            return;
        // An entry is made at the first change and then follows the control, back to false if the
        // change is undone. A destroyed control leaves a null pointer, so a new one at the same
        // address does not match its entry.
        const bool changed = input.isChangedByUser();
        const auto known =
            std::ranges::find_if(m_inputs, [object](const auto& entry) { return entry.first == object; });
        if (known != m_inputs.end())
            known->second = changed;
        else if (changed)
            m_inputs.append({object, true});
    });
}

bool Dialog::hasUnsavedInput() const
{
    // Not only text: a choice, a check box or a drop-down that the user changed holds input too.
    bool changed = false;
    QList<const QObject*> inUse;
    forEachInput(this, [&](const QObject* object, const UserInput& input) {
        changed = changed || input.isChangedByUser();
        inUse.append(object);
    });
    // Controls in use have answered for themselves above, so the notes count only for those that
    // are gone. If the user ticks a box and a filter then removes its row, the entry is still true
    // and matches nothing in use: the input is unsaved.
    return changed || std::ranges::any_of(m_inputs, [&inUse](const auto& entry) {
        return entry.second && !inUse.contains(entry.first.data());
    });
}

// Asks only the controls that are there now; a note about one that is gone does not tell which
// part it was in.
bool Dialog::holdsInputWithin(const QWidget* part) const
{
    bool changed = false;
    forEachInput(part, [&](const QObject*, const UserInput& input) { changed = changed || input.isChangedByUser(); });
    return changed;
}

void Dialog::forgetInputsWithin(const QWidget* part)
{
    // While they are shown they still count; once they are gone, nothing of them is remembered.
    m_discarded.removeAll(nullptr);
    // Finds the controls by searching `part`, so call it before they are taken away. Listing them
    // as discarded stops noteInputs() from adding them again while they remain.
    forEachInput(part, [this](QObject* object, const UserInput&) {
        m_discarded.append(object);
        m_inputs.removeIf([object](const auto& entry) { return entry.first == object; });
    });
}

void Dialog::setTitle(Text title)
{
    const auto hasTitle = [title] { return !title().isEmpty(); };
    m_title->add(padded({24, 8}, text(title).size(20).medium().lines(3)).visibleWhen(hasTitle).widget());
}

void Dialog::setContent(const View& content)
{
    setBody(scrollable(content).padding({24, 8}));
}

void Dialog::setBody(const View& body)
{
    m_body->add(body.widget());
}

void Dialog::setActions(const Views& buttons)
{
    m_buttons->add(wrap(buttons).alignItems(Qt::AlignRight).padding({24, 12, 24, 8}).widget());
}

void Dialog::setSize(int width, std::optional<int> height)
{
    m_width = width;
    m_height = height;
    relayout(this);
}

void Dialog::setDismissible(bool byClickOutside, bool byEscape)
{
    m_closesOnClickOutside = byClickOutside;
    m_closesOnEscape = byEscape;
}

View Dialog::cancelButton(const QString& label)
{
    return textButton(label, [this] { return requestClose(); });
}

void Dialog::attach(Surface& opener)
{
    Window::current()->addOverlay(this, &opener);
}

void Dialog::arrange(QRect area)
{
    if (area.width() < m_fullWindowBelow)
        return place(m_frame, area);
    // Leaves at least 16 on each side: an area 400 wide gives min(480, 368) = 368, placed at x =
    // 16. The width comes first, as the content's height depends on it.
    const int width = std::min(m_width, area.width() - 32);
    const int height = std::min(m_height ? *m_height : heightOf(m_frame, width), area.height() - 32);
    const QRect frame((area.width() - width) / 2, m_sheet ? area.height() - height - 16 : (area.height() - height) / 2,
        width, height);
    // The dialog itself paints the frame's background, so a moved frame needs a repaint. Compare
    // before place() changes the geometry.
    if (frame != m_frame->geometry())
        update();
    place(m_frame, frame);
}

void Dialog::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QColor surface = WorkshopTheme::color(Tone::Surface);
    // Scrolling or typing inside the frame needs only a plain fill. The inset of 6 clears the
    // rounded corners: its corner lies about 14.1 from the centre of the curve, within the radius
    // of 16.
    if (width() < m_fullWindowBelow || m_frame->geometry().adjusted(6, 6, -6, -6).contains(event->rect()))
        return painter.fillRect(event->rect(), surface);
    painter.fillRect(event->rect(), QColor(0, 0, 0, 130));
    paintRounded(painter, m_frame->geometry(), cornerRadius, surface, WorkshopTheme::color(Tone::OutlineVariant));
}

void Dialog::mousePressEvent(QMouseEvent* event)
{
    // A press within the frame but on no control ends up here too, and must not close the dialog.
    if (m_closesOnClickOutside && !m_frame->geometry().contains(event->position().toPoint()))
        perform(this, [this] { return dismiss(); });
}

Task<bool> ask(Surface& opener, Question question)
{
    return askThrough(&opener, std::move(question));
}

Task<bool> confirm(Surface& opener, QString title, QString message, QString action)
{
    return ask(opener, {.title = title, .message = message, .accept = action});
}

Task<bool> confirmDestructive(Surface& opener, QString title, QString message, QString action)
{
    return ask(opener, {.title = title, .message = message, .accept = action, .destructive = true});
}

Task<bool> confirmDiscard(Surface& opener)
{
    return confirmDestructive(opener, u"Kasta ändringarna?"_s, u"Det som inte har sparats går förlorat."_s, u"Kasta"_s);
}

Task<> inform(Surface& opener, QString title, QString message, QString button)
{
    // With no cancel text there is one button. Escape or a click outside ends the wait as well,
    // and which of them it was is dropped.
    return detail::discardResult(ask(opener, {.title = title, .message = message, .accept = button, .cancel = {}}));
}

Task<std::optional<qsizetype>> detail::chooseIndex(
    Surface* opener, QString title, QString message, QList<Option<qsizetype>> options, ChoiceStyle style)
{
    // Empty when the dialog closes without a choice, so choose() must test it before using it as
    // an index.
    return opener->open<ChoiceDialog>(title, message, options, style);
}

} // namespace dizur
