#pragma once

#include "widgets/kit/user_input.h"
#include "widgets/kit/view.h"

namespace dizur {

class FieldView : public ViewOf<FieldView> {
public:
    using ViewOf::ViewOf;

    /// Shown while the field is empty. It names a field that has no label.
    FieldView hint(Text text) const;
    /// A line under the field.
    FieldView helper(Text text) const;
    /// A line under the field which, when not empty, marks it as invalid.
    FieldView error(Text text) const;
    FieldView prefixIcon(Icon icon) const;
    /// A patch of colour in front.
    FieldView swatch(Value<Color> color) const;
    /// At the end of the field: a unit as text(), or a dense iconButton().
    FieldView suffix(const View& content) const;
    /// For a drop-down that filters, or chooses a view or a device: what it shows is no input that closing could lose.
    FieldView notInput() const;
};

class TextFieldView : public ViewOf<TextFieldView> {
public:
    using ViewOf::ViewOf;

    TextFieldView hint(Text text) const { return field().hint(std::move(text)), *this; }
    TextFieldView helper(Text text) const { return field().helper(std::move(text)), *this; }
    TextFieldView error(Text text) const { return field().error(std::move(text)), *this; }
    TextFieldView prefixIcon(Icon icon) const { return field().prefixIcon(icon), *this; }
    TextFieldView suffix(const View& content) const { return field().suffix(content), *this; }

    TextFieldView obscured() const;
    TextFieldView readOnlyWhen(Condition condition) const;
    /// Stops typing there, and shows a counter.
    TextFieldView maxLength(int length) const;
    TextFieldView digitsOnly() const;
    /// Selects its text when it gets the focus.
    TextFieldView selectsOnFocus() const;
    /// A cross that empties the field, shown while it holds text. `then` runs afterwards.
    TextFieldView clearButton(const QString& name, Action then = {}) const;
    /// Makes it a filtering combo: any text may be typed, and those suggestions that contain it are offered.
    TextFieldView suggestions(Value<QStringList> texts) const;
    /// Keeps the caret's position in this variable.
    TextFieldView caretIn(qsizetype& position) const;

    /// After each edit by the user, when the bound text has been set.
    TextFieldView onChange(Action action) const;
    /// Enter, or Ctrl+Enter in a text area.
    TextFieldView onEnter(Action action) const;
    TextFieldView onFocus(Action action) const;
    TextFieldView onLeave(Action action) const;

private:
    FieldView field() const { return FieldView(*this); }
};

namespace detail {
/// A pick of another option than `current` withdraws the refusals about `variable`.
FieldView dropdown(Text label, Text shown, Callback<QList<Option<qsizetype>>()> options, Callback<qsizetype()> current,
    Handler<qsizetype> pick, const void* variable = nullptr);
} // namespace detail

inline namespace ui {

TextFieldView textField(Text label, Bound<QString> text);

/// A field for a number that may be left blank: a text that is no number says so beneath it, as
/// invalidNumberMessage(). A form that holds one accepts only while isDecimalOrBlank() holds.
TextFieldView decimalField(const QString& label, QString& text);
/// As decimalField(), for a number that is never below zero: a form that holds one accepts only while
/// isAmountOrBlank() holds.
TextFieldView amountField(const QString& label, QString& text);

/// Grows with its text between these numbers of lines, and scrolls beyond.
TextFieldView textArea(Text label, Bound<QString> text, int minLines = 3, int maxLines = 8);

TextFieldView readOnlyField(Text label, Text text);

/// A text field with a magnifier and no label.
TextFieldView searchField(Text hint, Bound<QString> text);

/// `model` is a variable or bound(). A value that the options lack stays as it is; if it is a text, that is shown.
/// The options are read at each refresh, so keep a long list in a member.
template <class Model, class T = BoundType<Model>>
FieldView dropdown(Text label, Model&& model, std::type_identity_t<Options<T>> options)
{
    const Bound<T> value(std::forward<Model>(model));
    const auto indexIn = [value](const QList<Option<T>>& all) {
        const T now = value.get();
        return std::ranges::find_if(all, [&](const Option<T>& option) { return option.value == now; }) - all.begin();
    };
    const auto shown = [=] {
        const QList<Option<T>> all = options();
        if (const qsizetype index = indexIn(all); index < all.size())
            return all[index].label;
        if constexpr (std::same_as<T, QString>)
            return value.get();
        return QString();
    };
    // A pick is one of the options that were offered, even if they have changed since.
    const auto offered = std::make_shared<QList<Option<T>>>();
    const auto offer = [=] {
        QList<Option<qsizetype>> entries;
        for (const Option<T>& option : * offered = options())
            entries.append({entries.size(), option.label, option.icon, {}, option.enabled, option.swatch});
        return entries;
    };
    auto* mark = new InputMark;
    const FieldView field = detail::dropdown(
        std::move(label), shown, offer, [=] { return indexIn(*offered); },
        [=, mark = QPointer(mark)](qsizetype index) {
            if (mark)
                mark->noteChange(value);
            return value.set(offered->at(index).value);
        },
        value.variable);
    mark->setParent(field.widget());
    return field;
}

} // namespace ui
} // namespace dizur
