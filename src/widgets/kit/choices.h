#pragma once

#include "widgets/kit/buttons.h"
#include "widgets/kit/dynamic.h"
#include "widgets/kit/rows.h"
#include "widgets/kit/user_input.h"

namespace dizur {
namespace detail {

RowView radioRow(Text label, Condition chosen, Action choose);

/// A pick of `mark`'s group is the user's input; without a mark, as for tabs or filters, it is not.
template <class T, class MakeEntry>
FlowView optionGroup(FlowView into, Bound<T> value, Options<T> options, MakeEntry makeEntry, InputMark* mark = nullptr)
{
    if (mark)
        mark->setParent(into.widget());
    return forEach(std::move(into), options, [=, mark = QPointer(mark)](const Option<T>& option) {
        const Condition chosen = [value, &option] { return value.get() == option.value; };
        const Action choose = mark ? mark->setting(value, [picked = option.value] { return picked; })
                                   : Action([value, picked = option.value] { return value.set(picked); });
        return makeEntry(option, chosen, choose).enabledWhen(option.enabled);
    });
}

} // namespace detail

inline namespace ui {

/// A row with a box in front, or with a switch at its end; all of the row can be clicked. What the user changes in one
/// is input, which a closing dialog asks before it discards.
RowView checkbox(Text label, Bound<bool> checked);
RowView switchRow(Text label, Bound<bool> on);

/// The box or the switch alone, with the name that assistive technology gives it.
AnyView checkMark(Text name, Bound<bool> checked);
AnyView switchMark(Text name, Bound<bool> on);

/// With no steps it is continuous. `onRelease` runs when the user lets go, or after a key.
AnyView slider(Text name, Bound<double> value, double from, Value<double> to, int steps = 0, Action onRelease = {});

/// In these four, `model` is a variable or bound(), as for dropdown(). A radio group's pick is input, which a closing
/// dialog asks before it discards; chips, segments and tabs choose what is shown, and are not.
template <class Model, class T = BoundType<Model>>
FlowView radioGroup(Model&& model, std::type_identity_t<Options<T>> options)
{
    const auto entry = [](const auto& option, auto chosen, auto choose) {
        return detail::radioRow(option.label, chosen, choose).subtitle(option.detail);
    };
    return detail::optionGroup<T>(column({}).gap(0), model, options, entry, new InputMark);
}

template <class Model, class T = BoundType<Model>>
FlowView choiceChips(Model&& model, std::type_identity_t<Options<T>> options)
{
    return detail::optionGroup<T>(wrap({}), model, options, [](const auto& option, auto chosen, auto choose) {
        return chip(option.label, option.icon, choose).selectedWhen(chosen);
    });
}

template <class Model, class T = BoundType<Model>>
PanelView segmented(Model&& model, std::type_identity_t<Options<T>> options)
{
    const auto segment = [](const auto& option, auto chosen, auto choose) {
        return segmentButton(option.label, option.icon, choose).selectedWhen(chosen);
    };
    const PanelView frame = panel(detail::optionGroup<T>(wrap({}).gap(2), model, options, segment));
    frame.node().sizing.hugs = true;
    return frame.border(Tone::OutlineVariant).radius(11).padding(4);
}

template <class Model, class T = BoundType<Model>>
FlowView tabs(Model&& model, std::type_identity_t<Options<T>> options)
{
    return detail::optionGroup<T>(wrap({}).gap(0), model, options, [](const auto& option, auto chosen, auto choose) {
        return tabButton(option.label, option.icon, choose).selectedWhen(chosen);
    });
}

} // namespace ui
} // namespace dizur
