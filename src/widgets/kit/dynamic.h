#pragma once

#include "widgets/kit/layout.h"

/// Parts of a screen whose structure varies. A builder runs when the part is shown, never while it is hidden.
namespace dizur {

/// Holds one view at a time, and is sized as that view is.
class Slot : public Box {
public:
    /// Shows the builder's view in place of the one it held, which goes with retireAfterDialogs(). If the builder
    /// fails, its error is shown in place of the view.
    void rebuild(const Builder& build);
    /// The same, but the old view is retired at once, and the pages and dialogs opened from it close with it.
    void replace(const Builder& build);

    Sizing effectiveSizing() const override;
};

/// The builder's view, or else its failure as a line of text.
View buildSafely(const Builder& build);

/// The items of a list, whatever their type.
class ItemSource {
public:
    struct Row {
        View view;
        std::shared_ptr<void> item; ///< what the view was built from
        qsizetype index = 0;
    };

    virtual ~ItemSource() = default;

    /// Reads the items again; false when they are surely the same.
    virtual bool update() = 0;
    virtual qsizetype count() const = 0;
    virtual Row build(qsizetype index) const = 0;
    virtual bool stillShows(const Row& row, qsizetype index) const = 0;
};

namespace detail {

template <class T>
class ItemsOf : public ItemSource {
public:
    using Build = Callback<View(const T&, qsizetype)>;

    ItemsOf(Value<QList<T>> read, Build build, bool usesIndex)
        : m_read(std::move(read)), m_build(std::move(build)), m_usesIndex(usesIndex)
    {
    }

    bool update() override
    {
        QList<T> before = std::exchange(m_items, m_read());
        const bool changed = before.constData() != m_items.constData() || before.size() != m_items.size();
        // The list may hold the last reference to a long one, whose freeing would hold up the UI thread.
        if (changed && before.size() > 4096)
            destroyInBackground(std::move(before));
        return changed;
    }
    qsizetype count() const override { return m_items.size(); }
    Row build(qsizetype index) const override
    {
        const auto item = std::make_shared<T>(m_items[index]);
        return {buildSafely([&] { return m_build(*item, index); }), item, index};
    }
    bool stillShows(const Row& row, qsizetype index) const override
    {
        return (!m_usesIndex || row.index == index) && *static_cast<const T*>(row.item.get()) == m_items[index];
    }

private:
    Value<QList<T>> m_read;
    Build m_build;
    bool m_usesIndex;
    QList<T> m_items;
};

template <class Items, class Build>
std::shared_ptr<ItemSource> itemSource(Items items, Build build)
{
    const auto sample = [&]() -> decltype(auto) {
        if constexpr (std::is_pointer_v<Items>)
            return *items;
        else if constexpr (std::invocable<Items&>)
            return items();
        else
            return items;
    };
    using T = typename std::remove_cvref_t<decltype(sample())>::value_type;
    static_assert(std::equality_comparable<T>, "a row is kept for as long as its item compares equal");
    if constexpr (std::invocable<Build&, const T&>)
        return std::make_shared<ItemsOf<T>>(
            items, [build](const T& item, qsizetype) -> View { return build(item); }, false);
    else
        return std::make_shared<ItemsOf<T>>(items, build, true);
}

FlowView fillFrom(FlowView flow, std::shared_ptr<ItemSource> source);

} // namespace detail

inline namespace ui {

/// Builds its view anew whenever the key changes. The key is anything with `==`: an enum, a record, a std::tuple.
/// The builder takes the key or nothing. Prefer bound values and visibleWhen(), which keep focus and caret.
template <class KeyOf, class Build>
AnyView rebuildOn(KeyOf keyOf, Build build)
{
    using Key = std::decay_t<std::invoke_result_t<KeyOf>>;
    auto* slot = new Slot;
    slot->bind(Value<Key>(std::move(keyOf)), [slot, build](const Key& key) {
        slot->rebuild([&]() -> View {
            if constexpr (std::invocable<const Build&>)
                return build();
            else
                return build(key);
        });
    });
    return AnyView(slot);
}

/// Builds `then` when the condition turns true, and `otherwise` when it turns false.
AnyView when(Condition condition, Builder then, Builder otherwise = {});

/// A column with a view for each item. `items` is a QList, a pointer to one, or a function that gives one;
/// `build` takes the item, and its index if it likes. A view is kept for as long as its item compares equal.
/// For more than a few dozen items use virtualList().
template <class Items, class Build>
FlowView forEach(Items items, Build build)
{
    return detail::fillFrom(column({}), detail::itemSource(std::move(items), std::move(build)));
}

/// The same in an empty row(), wrap() or grid(): `forEach(wrap({}), &m_tags, tagChip)`.
template <class Items, class Build>
FlowView forEach(FlowView into, Items items, Build build)
{
    return detail::fillFrom(std::move(into), detail::itemSource(std::move(items), std::move(build)));
}

} // namespace ui
} // namespace dizur
