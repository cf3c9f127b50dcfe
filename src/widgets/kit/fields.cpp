#include "widgets/kit/fields.h"

#include "core/numbers.h"
#include "core/text.h"
#include "platform/clipboard.h"
#include "widgets/kit/field_frame.h"
#include "widgets/kit/label.h"
#include "widgets/kit/panel.h"
#include "widgets/kit/popup.h"
#include "widgets/kit/qt_texts.h"
#include "widgets/kit/refusal.h"
#include "widgets/kit/surface.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QTextEdit>

namespace dizur {
namespace {

class TextArea : public QTextEdit {
public:
    TextArea(int minLines, int maxLines) : m_minLines(minLines), m_maxLines(std::max(minLines, maxLines))
    {
        setAcceptRichText(false);
        setTabChangesFocus(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        document()->setDocumentMargin(1);
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
            if (const int height = heightForWidth(0); std::exchange(m_height, height) != height)
                relayout(this);
        });
    }

    int heightForWidth(int) const override
    {
        const int line = qCeil(QFontMetricsF(font()).lineSpacing());
        return std::clamp(qCeil(document()->size().height()), m_minLines * line + 2, m_maxLines * line + 2);
    }

    /// toPlainText() would turn no-break spaces into blanks.
    QString exactText() const
    {
        return document()->toRawText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    }

private:
    int m_minLines;
    int m_maxLines;
    int m_height = 0;
};

class TextField : public FieldFrame {
public:
    TextField(Text label, Bound<QString> model, QWidget* editor)
        : FieldFrame(std::move(label), editor),
          line(qobject_cast<QLineEdit*>(editor)),
          area(dynamic_cast<TextArea*>(editor)),
          m_model(std::move(model))
    {
        setCursor(Qt::IBeamCursor);
        if (line) {
            connect(line, &QLineEdit::textEdited, this, &TextField::edited);
        } else {
            connect(area, &QTextEdit::textChanged, this, &TextField::edited);
            // A pointer's context menu goes to the area's viewport.
            area->viewport()->installEventFilter(this);
        }
        bind([this] {
            if (const QString now = m_model.get(); now != m_text)
                show(now);
        });
    }

    QLineEdit* const line;
    TextArea* const area;
    Action onChange;
    Action onEnter;
    Action onFocus;
    Action onLeave;
    std::optional<Value<QStringList>> suggestions;
    qsizetype maxLength = std::numeric_limits<qsizetype>::max();
    bool selectsOnFocus = false;

    const QString& text() const { return m_text; }
    /// A search is no input that closing could lose.
    bool isInput = true;

    bool isChangedByUser() const override { return isInput && m_before && *m_before != m_text; }
    int caret() const { return line ? line->cursorPosition() : area->textCursor().position(); }

    /// As if the user had typed it.
    void enter(const QString& text)
    {
        m_before = m_before.value_or(m_text);
        show(text);
        withdrawRefusalsAbout(this, m_model.variable);
        perform(this, [this, text] { return m_model.set(text); });
        perform(this, onChange);
    }

    void offerSuggestions(const QString& query)
    {
        QList<MenuItem> items;
        for (const QString& suggestion : (*suggestions)()) {
            if (suggestion != query && suggestion.toLower().contains(trim(query).toLower()))
                items.append({suggestion, [this, suggestion] { enter(suggestion); }});
        }
        if (items.isEmpty())
            return closeSuggestions();
        if (!hasSuggestionsOpen())
            m_popup = new Popup(this, false);
        m_popup->setItems(items);
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() == QEvent::ContextMenu) {
            openMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (area && target == area->viewport())
            return false;
        const bool fromMenu = (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
        if (event->type() == QEvent::FocusIn && !fromMenu) {
            const bool byProgram = static_cast<QFocusEvent*>(event)->reason() == Qt::OtherFocusReason;
            if (selectsOnFocus && line)
                QMetaObject::invokeMethod(line, &QLineEdit::selectAll, Qt::QueuedConnection);
            // A field that was filled beforehand shows the start of its text, but typing goes on at the end.
            else if (byProgram && line && line->cursorPosition() == 0)
                line->end(false);
            perform(this, onFocus);
        } else if (event->type() == QEvent::FocusOut && !fromMenu) {
            closeSuggestions();
            perform(this, onLeave);
        } else if (event->type() == QEvent::KeyPress && handleKey(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
        return FieldFrame::eventFilter(target, event);
    }

private:
    bool hasSuggestionsOpen() const { return m_popup && !isRetired(m_popup); }
    void closeSuggestions() { retire(m_popup); }

    bool handleKey(const QKeyEvent& event)
    {
        if (hasSuggestionsOpen() && m_popup->handleKey(event))
            return true;
        if (event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut))
            return copySelection(event.matches(QKeySequence::Cut));
        if (suggestions && event.key() == Qt::Key_Down) {
            offerSuggestions({});
            return true;
        }
        if (!onEnter || !isEnterKey(event) || (area && !(event.modifiers() & Qt::ControlModifier)))
            return false;
        closeSuggestions();
        perform(this, onEnter);
        return true;
    }

    /// The editor's own menu, whose copy and cut go through copySelection().
    void openMenu(QPoint at)
    {
        QMenu* menu = line ? line->createStandardContextMenu() : area->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* action : menu->actions()) {
            const QString entry = action->text().section(u'\t', 0, 0);
            const bool cut = entry == editMenuText("Cu&t");
            if (cut || entry == editMenuText("&Copy")) {
                QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, this, [this, cut] { copySelection(cut); });
            }
        }
        menu->popup(at);
    }

    /// Qt's editors only warn when another program holds the clipboard, and a cut then takes the text away all the
    /// same. Here a text that the clipboard did not take stays where it was, and the user is told. False when there is
    /// nothing that may be copied, as from a password, which the editor then handles as it would.
    bool copySelection(bool cut)
    {
        const QString selected = line ? line->selectedText()
                                      : area->textCursor()
                                            .selectedText()
                                            .replace(QChar::ParagraphSeparator, u'\n')
                                            .replace(QChar::LineSeparator, u'\n');
        if (selected.isEmpty() || (line && line->echoMode() != QLineEdit::Normal))
            return false;
        try {
            Clipboard::get().copyText(selected);
        } catch (const Error& error) {
            reportFailure(this, error);
            return true;
        }
        if (!cut || (line ? line->isReadOnly() : area->isReadOnly()))
            return true;
        if (line) {
            line->del();
        } else {
            QTextCursor cursor = area->textCursor();
            cursor.removeSelectedText();
            area->setTextCursor(cursor);
        }
        return true;
    }

    void show(const QString& text)
    {
        const QScopedValueRollback showing(m_showing, true);
        m_text = text;
        setHasContent(!text.isEmpty());
        if (area) {
            area->setPlainText(text);
            if (area->hasFocus())
                area->moveCursor(QTextCursor::End);
        } else {
            line->setText(text);
            if (!line->hasFocus())
                line->setCursorPosition(0);
        }
    }

    void edited()
    {
        if (m_showing)
            return;
        const QString typed = line ? withPasteOnOneLine(line->text()) : area->exactText();
        // A stored text that is already too long can still be shortened.
        if (const qsizetype excess = typed.size() - std::max(maxLength, m_text.size()); excess > 0)
            return dropBeforeCaret(typed, excess);
        if (m_text == typed)
            return;
        m_before = m_before.value_or(m_text);
        m_text = typed;
        setHasContent(!typed.isEmpty());
        withdrawRefusalsAbout(this, m_model.variable);
        perform(this, [this, typed] { return m_model.set(typed); });
        perform(this, onChange);
        if (suggestions)
            offerSuggestions(typed);
    }

    /// A line edit keeps the line breaks and tabs of a pasted text, which a line cannot show. What came in is put on
    /// one line, as the field shows it; what stood there before stays as it was. A password is left as it came.
    QString withPasteOnOneLine(const QString& typed)
    {
        if (line->echoMode() != QLineEdit::Normal)
            return typed;
        const qsizetype common = std::min(typed.size(), m_text.size());
        qsizetype head = 0;
        while (head < common && typed[head] == m_text[head])
            ++head;
        qsizetype tail = 0;
        while (tail < common - head && typed[typed.size() - 1 - tail] == m_text[m_text.size() - 1 - tail])
            ++tail;
        const QStringView inserted = QStringView(typed).sliced(head, typed.size() - head - tail);
        const QString joined = singleLine(inserted);
        if (joined == inserted)
            return typed;
        const QString result = typed.first(head) + joined + typed.last(tail);
        const QScopedValueRollback showing(m_showing, true);
        line->setText(result);
        line->setCursorPosition(int(head + joined.size()));
        return result;
    }

    void dropBeforeCaret(const QString& typed, qsizetype count)
    {
        const QString head = truncate(typed, std::max<qsizetype>(0, caret() - count));
        enter(head + typed.mid(caret()));
        if (line)
            return line->setCursorPosition(int(head.size()));
        QTextCursor cursor = area->textCursor();
        cursor.setPosition(int(head.size()));
        area->setTextCursor(cursor);
    }

    Bound<QString> m_model;
    QString m_text;
    std::optional<QString> m_before; ///< the text before the user's first change
    QPointer<Popup> m_popup;
    bool m_showing = false;
};

} // namespace

FieldView FieldView::notInput() const
{
    // InputMark has no meta-object of its own, so findChildren() cannot tell it.
    for (QObject* child : widget()->children()) {
        if (dynamic_cast<InputMark*>(child))
            delete child;
    }
    return *this;
}

FieldView FieldView::hint(Text text) const
{
    node().bind(std::move(text), [frame = as<FieldFrame>()](const QString& now) { frame->setHint(now); });
    return *this;
}

FieldView FieldView::helper(Text text) const
{
    as<FieldFrame>()->notes->add(caption(text).grow().visibleWhen([text] { return !text().isEmpty(); }).widget());
    return *this;
}

FieldView FieldView::error(Text text) const
{
    const Condition invalid = [text] { return !text().isEmpty(); };
    as<FieldFrame>()->notes->add(caption(text).color(Tone::Error).grow().visibleWhen(invalid).widget());
    node().bind(invalid, [frame = as<FieldFrame>()](bool now) { frame->setInvalid(now); });
    return *this;
}

FieldView FieldView::prefixIcon(Icon glyph) const
{
    as<FieldFrame>()->leading->add(icon(glyph).size(20).widget());
    return *this;
}

FieldView FieldView::swatch(Value<Color> color) const
{
    as<FieldFrame>()->leading->add(
        panel().background(std::move(color)).border(Tone::Outline).radius(5).sized(22, 22).widget());
    return *this;
}

FieldView FieldView::suffix(const View& content) const
{
    const bool isButton = content && content.widget()->inherits("QAbstractButton");
    as<FieldFrame>()->trailing->add((isButton ? content : padded({6, 0}, content)).widget());
    return *this;
}

TextFieldView TextFieldView::obscured() const
{
    as<TextField>()->line->setEchoMode(QLineEdit::Password);
    return *this;
}

TextFieldView TextFieldView::readOnlyWhen(Condition condition) const
{
    node().bind(std::move(condition),
        [editor = as<TextField>()->control()](bool now) { editor->setProperty("readOnly", now); });
    return *this;
}

TextFieldView TextFieldView::maxLength(int length) const
{
    auto* field = as<TextField>();
    field->maxLength = length;
    FlowView(field->notes).alignItems(Qt::AlignRight | Qt::AlignTop);
    field->notes->add(caption([=] { return intText(field->text().size()) + u'/' + intText(length); }).widget());
    return *this;
}

TextFieldView TextFieldView::digitsOnly() const
{
    as<TextField>()->line->setValidator(new QRegularExpressionValidator(pattern(u"[0-9]*"), widget()));
    return *this;
}

TextFieldView TextFieldView::selectsOnFocus() const
{
    as<TextField>()->selectsOnFocus = true;
    return *this;
}

TextFieldView TextFieldView::clearButton(const QString& name, Action then) const
{
    auto* field = as<TextField>();
    const auto clear = [field, then] {
        field->enter({});
        return then();
    };
    return suffix(
        iconButton(Icon::Close, name, clear).dense().visibleWhen([field] { return !field->text().isEmpty(); }));
}

TextFieldView TextFieldView::suggestions(Value<QStringList> texts) const
{
    auto* field = as<TextField>();
    field->suggestions = std::move(texts);
    const View arrow = iconButton(Icon::ArrowDropDown, u"Visa förslag"_s, [field] {
        field->setFocus();
        field->offerSuggestions({});
    }).dense();
    arrow.widget()->setFocusPolicy(Qt::NoFocus);
    return suffix(arrow);
}

TextFieldView TextFieldView::caretIn(qsizetype& position) const
{
    auto* field = as<TextField>();
    const auto store = [field, &position] {
        if (field->control()->hasFocus() && !Node::isRetired(field))
            position = field->caret();
    };
    if (field->line)
        QObject::connect(field->line, &QLineEdit::cursorPositionChanged, field, store);
    else
        QObject::connect(field->area, &QTextEdit::cursorPositionChanged, field, store);
    return *this;
}

TextFieldView TextFieldView::onChange(Action action) const
{
    as<TextField>()->onChange = std::move(action);
    return *this;
}

TextFieldView TextFieldView::onEnter(Action action) const
{
    as<TextField>()->onEnter = std::move(action);
    return *this;
}

TextFieldView TextFieldView::onFocus(Action action) const
{
    as<TextField>()->onFocus = std::move(action);
    return *this;
}

TextFieldView TextFieldView::onLeave(Action action) const
{
    as<TextField>()->onLeave = std::move(action);
    return *this;
}

TextFieldView ui::textField(Text label, Bound<QString> text)
{
    auto* editor = new QLineEdit;
    editor->setFrame(false);
    editor->setMaxLength(std::numeric_limits<int>::max());
    QPalette seeThrough;
    seeThrough.setColor(QPalette::Base, Qt::transparent);
    editor->setPalette(seeThrough);
    return TextFieldView(new TextField(std::move(label), std::move(text), editor));
}

TextFieldView ui::textArea(Text label, Bound<QString> text, int minLines, int maxLines)
{
    return TextFieldView(new TextField(std::move(label), std::move(text), new TextArea(minLines, maxLines)));
}

TextFieldView ui::decimalField(const QString& label, QString& text)
{
    return textField(label, text).error([label, &text] {
        return isDecimalOrBlank(text) ? QString() : invalidNumberMessage(label);
    });
}

TextFieldView ui::amountField(const QString& label, QString& text)
{
    return textField(label, text).error([label, &text] {
        return isAmountOrBlank(text) ? QString() : invalidNumberMessage(label);
    });
}

TextFieldView ui::readOnlyField(Text label, Text text)
{
    return textField(std::move(label), {text, {}}).readOnlyWhen(true);
}

TextFieldView ui::searchField(Text hint, Bound<QString> text)
{
    const TextFieldView field = textField({}, std::move(text)).hint(std::move(hint)).prefixIcon(Icon::Search);
    static_cast<TextField*>(field.widget())->isInput = false;
    return field;
}

} // namespace dizur
