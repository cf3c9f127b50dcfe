/*
 * Lets the user mark stock items from the offline copy to go with an AI question. pickAiInventory
 * reads the copy, has a worker turn it into an Offer of items and ready-made filter choices, and
 * opens the dialog on it. The filters decide which places in the offer's item list are shown,
 * while the marked items are kept apart, so that changing a filter leaves the marks alone. The
 * offer is shared and constant, and the large lists are freed in the background.
 */
#include "screens/projects/assistant/project_ai_inventory_picker.h"

#include "core/lists.h"
#include "services/offline/offline_inventory_cache.h"
#include "widgets/kit/kit.h"

#include <numeric>

namespace dizur {
namespace {

using Item = ProjectAiInventoryItem;
using SectionFilter = std::optional<StockSection>;

// An id counts only within its section: id 7 in two sections is two items. The predicate refers to
// the item, which must outlive it.
auto isSameAs(const Item& item)
{
    return [&item](const Item& other) { return other.section == item.section && other.id == item.id; };
}

QList<Option<SectionFilter>> sectionOptions(const QList<Item>& items)
{
    QList<Option<SectionFilter>> options{{std::nullopt, u"Alla lagerdelar"_s}};
    for (const StockSection section : stockSections) {
        if (std::ranges::find(items, section, &Item::section) != items.end())
            options.append({section, sectionLabel(section)});
    }
    return options;
}

bool isIn(const Item& item, SectionFilter section)
{
    return !section || item.section == section;
}

QList<Option<QString>> categoriesIn(const QList<Item>& items, SectionFilter section)
{
    QStringList categories;
    for (const Item& item : items) {
        if (isIn(item, section))
            categories.append(item.category);
    }
    // Removing duplicates minds case but the sorting does not: “Kabel” and “kabel” both stay, next
    // to each other.
    categories.removeDuplicates();
    sortBy(categories, [](const QString& category) { return category.toLower(); });
    QList<Option<QString>> options = textOptions(categories);
    options.prepend({QString(), u"Alla kategorier"_s});
    return options;
}

/// What the picker offers, made once on a worker and freed on one: a copy may hold hundreds of thousands of items.
struct Offer {
    QList<Item> all;
    /// From 0 to before the size of `all`.
    QList<qsizetype> everyPlace;
    QList<Option<SectionFilter>> sections;
    /// For each of `sections`.
    std::map<SectionFilter, QList<Option<QString>>> categories;
};

std::shared_ptr<const Offer> offerOf(const OfflineInventorySnapshot& snapshot, const StockSections& sections)
{
    auto offer = std::make_unique<Offer>();
    offer->all = Item::allOf(snapshot, sections);
    offer->everyPlace.resize(offer->all.size());
    std::iota(offer->everyPlace.begin(), offer->everyPlace.end(), 0);
    offer->sections = sectionOptions(offer->all);
    for (const Option<SectionFilter>& section : std::as_const(offer->sections))
        offer->categories[section.value] = categoriesIn(offer->all, section.value);
    // The last owner to let go may be the dialog, so the deleter passes the whole offer to the
    // background instead of freeing it on the spot.
    return {offer.release(), [](const Offer* made) { destroyInBackground(std::unique_ptr<const Offer>(made)); }};
}

class ProjectAiInventoryPicker : public DialogOf<ProjectAiInventorySelection> {
public:
    ProjectAiInventoryPicker(
        std::shared_ptr<const Offer> offer, std::optional<Timestamp> syncedAt, const QList<Item>& initial)
        : m_offer(std::move(offer)), m_all(m_offer->all), m_syncedAt(syncedAt)
    {
        // Marks are taken from the copy and not from `initial`, so quantity and location are those
        // of this copy. An item that it no longer holds is dropped.
        for (const Item& item : initial) {
            if (const auto current = firstWhere(m_all, isSameAs(item)))
                m_selected.append(*current);
        }
        chooseSection(std::nullopt);

        const View list = virtualList([this] { return listed(); }, [this](qsizetype at) { return itemRow(m_all[at]); })
                              .gap(0)
                              .padding({16, 0})
                              .empty(emptyState(Icon::SearchOff, u"Inga lagerartiklar hittades."_s));
        setSize(720, 720);
        setTitle(u"Välj lagerunderlag för AI"_s);
        setBody(column({padded({24, 0}, filters()), list}));
        // Clearing finishes with an empty selection, which the caller can tell from cancelling,
        // where there is no selection at all.
        setActions({
            cancelButton(),
            textButton(u"Rensa urval"_s, [this] { finish({{}, m_syncedAt}); }),
            filledButton(u"Använd valda artiklar"_s, [this] { finish({m_selected, m_syncedAt}); }),
        });
    }
    // With a wide filter this list can be nearly as long as the stock itself.
    ~ProjectAiInventoryPicker() override { destroyInBackground(std::move(m_listed)); }

private:
    View filters()
    {
        const auto section = bound([this] { return m_section; }, [this](SectionFilter value) { chooseSection(value); });
        const auto counts = [this] {
            return intText(m_selected.size()) + u" av maximalt 8 artiklar valda · "_s + intText(listed().size())
                + u" artiklar i aktuellt filter"_s;
        };
        return column({
            text(u"Endast de artiklar du markerar kan bifogas din nästa AI-fråga. Lagerkopian är skrivskyddad och "
                 "saldon kan vara gamla."_s),
            caption(m_syncedAt ? u"Senast hämtad "_s + stockCopyTimeText(*m_syncedAt) : u"Synkroniseringstid okänd"_s),
            row({dropdown(u"Lagerdel"_s, section, m_offer->sections).notInput(),
                dropdown(u"Kategori"_s, m_category, &m_categories).notInput()}),
            searchField(u"Sök bland valda lagerdelar"_s, m_search).autofocus(),
            column({text(counts).medium(), caption(u"Markerade artiklar behålls när du byter filter."_s)}).gap(2),
        });
    }

    View itemRow(const Item& item)
    {
        const auto isChosen = [this, item] { return std::ranges::any_of(m_selected, isSameAs(item)); };
        // Removing first keeps an item from being in the list twice if it is marked again. A newly
        // marked item goes last.
        const auto setChosen = [this, item](bool chosen) {
            m_selected.removeIf(isSameAs(item));
            if (chosen)
                m_selected.append(item);
        };
        // At maxItems the unmarked rows are disabled, while the marked ones stay enabled so that
        // one can be unmarked to make room.
        return checkbox(item.name, bound(isChosen, setChosen))
            .dense()
            .subtitle(u"%1 · %2 · antal %3 · %4"_s.arg(
                sectionLabel(item.section), item.category, item.quantity, item.location))
            .enabledWhen(
                [this, isChosen] { return isChosen() || m_selected.size() < ProjectAiInventorySelection::maxItems; });
    }

    // The category goes back to all, since the old one may not occur in the new section and would
    // then leave the list empty.
    void chooseSection(SectionFilter section)
    {
        m_section = section;
        m_category.clear();
        const auto found = m_offer->categories.find(section);
        m_categories = found != m_offer->categories.end() ? found->second : categoriesIn(m_all, section);
    }

    /// Places in `m_all`, which cost less to make and to free than copies of the items.
    const QList<qsizetype>& listed() const
    {
        const QString query = trim(m_search).toLower();
        // With no filter the ready-made list is returned, without a scan or a second list of full
        // length.
        if (!m_section && m_category.isEmpty() && query.isEmpty())
            return m_offer->everyPlace;
        const auto passes = [&](const Item& item) {
            return isIn(item, m_section) && (m_category.isEmpty() || item.category == m_category)
                && item.searchText.contains(query);
        };
        // The key holds the three values that passes depends on besides the constant items;
        // marking an item does not touch it. A new filter must be added to the key too, or an
        // outdated list could be returned.
        return m_listed.get({m_section, m_category, query}, [&] {
            // A band runs from first up to but not including last and keeps places in the whole
            // list: a match at 1003 in a band from 1000 is stored as 1003, not 3. Each call fills
            // its own list, so bands share nothing they write to.
            return inBands<qsizetype>(m_all.size(), [&](qsizetype first, qsizetype last) {
                QList<qsizetype> kept;
                for (qsizetype at = first; at < last; ++at) {
                    if (passes(m_all[at]))
                        kept.append(at);
                }
                return kept;
            });
        });
    }

    // Must be declared before m_all, which refers into it: members are made in this order, and the
    // reference holds only as long as the offer does.
    const std::shared_ptr<const Offer> m_offer;
    const QList<Item>& m_all;
    const std::optional<Timestamp> m_syncedAt;
    QList<Item> m_selected;
    SectionFilter m_section;
    /// Empty for all.
    QString m_category;
    QList<Option<QString>> m_categories;
    QString m_search;
    Memo<std::tuple<SectionFilter, QString, QString>, QList<qsizetype>> m_listed;
};

} // namespace

Task<std::optional<ProjectAiInventorySelection>> pickAiInventory(
    Surface& opener, AppSettings settings, ProjectAiInventoryItems initial)
{
    const OfflineInventoryCache cache(settings);
    if (!cache.isEnabled()) {
        throw Error(u"Aktivera Lager och inventering offline under Inställningar och hämta de lagerdelar du vill "
                    "använda först."_s);
    }
    std::optional<OfflineInventorySnapshot> snapshot = co_await cache.read();
    if (!snapshot)
        throw Error(u"Ingen lokal lagerkopia hittades. Hämta lagerdata under Inställningar → Offlinelagring."_s);
    const StockSections sections = cache.selectedSections();
    // Read now, because the worker below lets the snapshot go.
    const std::optional<Timestamp> syncedAt = snapshot->syncedAt();
    // The copy is let go on the worker too, which would otherwise free it here once the choice is made.
    std::shared_ptr<const Offer> offer = co_await inBackground([&] {
        auto made = offerOf(*snapshot, sections);
        snapshot.reset();
        return made;
    });
    co_return co_await opener.open<ProjectAiInventoryPicker>(std::move(offer), syncedAt, initial);
}

} // namespace dizur
