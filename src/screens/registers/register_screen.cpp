/*
 * Shows a register as a filtered list of cards with counters above it. The screen owns the model
 * and lends it to the dialog and the item page. Loading, error and list exclude one another,
 * steered by the model's state. Changes go through the store and end in a reload; the new revision
 * then makes `hits()` filter again.
 */
#include "screens/registers/register_screen.h"

#include "screens/registers/register_actions.h"
#include "screens/registers/register_card.h"
#include "screens/registers/workshop_item_detail_screen.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"
#include "widgets/stock/count_change.h"
#include "widgets/stock/stock_filters.h"
#include "widgets/stock/stock_thumbnail.h"

namespace dizur {

// The initial query becomes the filter's text, so the search field shows it and the user can clear
// it like any other search.
RegisterScreen::RegisterScreen(AppSettings settings, RegisterKind kind, const QString& initialQuery)
    : m_model(std::move(settings), kind), m_filter{.text = initialQuery}
{
    const BusyFlag& loading = m_model.loading();
    // Read each time it is asked, since the error changes with every load.
    const Condition failed = [this] { return !m_model.error().isEmpty(); };
    setTitle(m_model.texts().title);
    setActions({iconButton(Icon::Refresh, u"Uppdatera"_s, [this] { return m_model.load(); }).disabledWhen(loading)});
    setBody(column({
        loadingState().visibleWhen(loading),
        errorState(&m_model.error()).hiddenWhen(loading).visibleWhen(failed),
        view(list()).hiddenWhen(loading).hiddenWhen(failed),
    }));
    setFloating(floatingButton(m_model.texts().addLabel, Icon::Add, [this] { return editItem(*this, m_model); })
            .unavailableWhen(!m_model.store().isAvailable(), needsServerMode())
            .disabledWhen(loading));
    showsServerReadings([this] { return m_model.error().isEmpty(); });
    // The shell has found the server again: what it could not give is read now.
    reloadWhenChanged(
        *this, [] { return serverReturns(); },
        [this] { return !m_model.error().isEmpty() ? m_model.load() : ready(); });
}

View RegisterScreen::list()
{
    const RegisterTexts& texts = m_model.texts();
    // The item is copied into the handler that opens it, because a reload replaces the list that
    // the reference points into. For a stock change the id is enough.
    const auto itemCard = [this](const RegisterItem& item) {
        return registerCard(
            m_model.settings(), m_model.kind(), item, [this, item] { return openDetail(item); },
            [this, id = item.id()](double delta) { return adjust(id, delta); });
    };
    const View header = column().gap(12).of({
        column({heading(texts.heading), text(texts.introduction).muted()}).gap(4),
        counters(),
        filters(),
        stockImageSizeSection(),
    });
    // The list asks `hits()` for its items, so filtering stays in one place, and the header
    // scrolls with the cards.
    return virtualList([this] { return hits(); }, itemCard)
        .contentWidth(1100)
        .padding({16, 16, 16, 88})
        .header(header)
        .empty(column({card(text(texts.noMatch).muted().centered()).padding(24)}));
}

View RegisterScreen::counters()
{
    // The reference stays valid across reloads, since the model assigns a new value to the same
    // member. The chips can therefore read current numbers through it.
    const RegisterList& all = m_model.list();
    // `count` is either a lambda or a pointer to a member function; `std::invoke` calls both
    // alike. It runs when the text is read, not when the chip is built.
    const auto counter = [&all](auto count, const QString& what, Icon glyph = Icon::None) {
        return chip([&all, count, what] { return intText(std::invoke(count, all)) + what; }, glyph);
    };
    const View items = counter([](const RegisterList& list) { return list.items().size(); }, m_model.texts().counted);
    // Tools have no restocking, so they show the number of entries and the sum of their
    // quantities. Two entries of 3 and 4 tools give 7 in total.
    if (m_model.holdsTools())
        return wrap({items, counter(&RegisterList::totalQuantity, u" verktyg totalt"_s)});
    return wrap({
        items,
        counter(&RegisterList::restockCount, u" behöver fyllas på"_s, Icon::ShoppingCart),
        counter(&RegisterList::outOfStockCount, u" slut"_s, Icon::WarningAmber).visibleWhen([&all] {
            return all.outOfStockCount() > 0;
        }),
    });
}

View RegisterScreen::filters()
{
    // The fields are bound to `m_filter`, so resetting that one value clears the text, the
    // selectors and the restock chip together.
    const auto fields = [this] {
        return column({
            textField(m_model.texts().searchLabel, m_filter.text).prefixIcon(Icon::Search),
            row({
                textSelector(u"Alla kategorier"_s, m_filter.category, &m_model.list().categories()),
                textSelector(u"Alla platser"_s, m_filter.location, &m_model.list().locations()),
                imageSelector(m_filter.image),
            }),
            wrap({
                onlyIf(!m_model.holdsTools(), filterChip(u"Behöver fyllas på"_s, m_filter.restockOnly)),
                textButton(u"Rensa filter"_s, Icon::Clear, [this] { m_filter = {}; }).dense(),
            }),
        });
    };
    const RowView header = listRow(u"Sök & filter"_s).subtitle(u"Fäll ihop för större listyta"_s).leading(Icon::Tune);
    return expander(header, fields).initiallyOpen().asCard();
}

// The result is kept for the pair of revision and filter. Scrolling reuses it, while a reload or a
// changed filter makes a new match. The reference points into the memo, so do not hold it across a
// reload.
const QList<RegisterItem>& RegisterScreen::hits() const
{
    return m_hits.get({m_model.revision(), m_filter}, [this] { return m_model.list().matching(m_filter); });
}

Task<> RegisterScreen::adjust(Id item, double delta)
{
    // Handed over so that the count change can reload by itself; the reload below follows only
    // when it reports true.
    const auto reload = [this] { return m_model.load(); };
    if (co_await changeCount(*this, m_model.store().adjust(item, delta), reload))
        co_await m_model.load();
}

Task<> RegisterScreen::openDetail(RegisterItem item)
{
    // The item page works on this same model. The item is taken by value because this coroutine
    // waits for as long as the page is open, and the list may be replaced meanwhile.
    co_await open<WorkshopItemDetailScreen>(m_model, item);
    // If the user has left this screen too, there is nothing to refresh.
    if (isShown())
        co_await m_model.load();
}

} // namespace dizur
