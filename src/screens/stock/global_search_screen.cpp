/*
 * Shows the global search in two forms: a full page with filters, and a short list that sits under
 * another screen's field. Each form owns its own model, starts the load itself, and lets its views
 * read the model's state and hits through lambdas, so they follow later changes. Tapping a hit
 * opens its destination and reloads the model on return. The page switches between its states by
 * showing and hiding views, while the inline form rebuilds its content when the state changes.
 */
#include "screens/stock/global_search_screen.h"

#include "screens/stock/lot_list.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"
#include "widgets/stock/stock_filters.h"
#include "widgets/stock/stock_pictures.h"
#include "widgets/stock/stock_thumbnail.h"

namespace dizur {

namespace {

using State = GlobalSearchModel::State;

constexpr qsizetype inlineHitCount = 7;

QString hitCountText(qsizetype count)
{
    return intText(count) + u" träffar"_s;
}

// Chooses by kind: an entry whose kind has no stock section is taken as a project, one whose
// section has a register kind as a register item, and what remains as a lot. A new kind must fit
// one of these three.
PictureSource pictureOf(const AppSettings& settings, const SearchEntry& entry)
{
    const std::optional<StockSection> section = sectionOf(entry.kind);
    if (!section)
        return projectThumbnail(settings, entry.item.id(), entry.coverImageId);
    if (const auto kind = registerKindOf(*section))
        return registerItemThumbnail(settings, *kind, RegisterItem(entry.item.json()));
    return lotThumbnail(settings, StockLot(entry.item.json()));
}

Icon fallbackOf(const SearchEntry& entry)
{
    if (entry.kind == SearchKind::Project)
        return Icon::Build;
    // A component gets the chip icon only if it has a thumbnail id. A component without one shares
    // the box icon with tools, consumables and materials.
    return entry.kind == SearchKind::Component && entry.item.thumbnailImageId() ? Icon::Memory : Icon::Inventory2;
}

Destination destinationOf(const SearchEntry& entry)
{
    const std::optional<StockSection> section = sectionOf(entry.kind);
    if (!section)
        return to::Project{entry.item};
    if (section == StockSection::Components)
        return to::Lot{entry.item, {}};
    // Register items are opened by section key and name, whereas projects and lots are handed over
    // as the item itself.
    return to::Register{sectionKey(*section), entry.item.name()};
}

// The entry is taken by value because the visit can outlast the card that was tapped. The model is
// only pointed to, so it must live as long as the opener.
Task<> openResult(Surface& opener, GlobalSearchModel* model, SearchEntry entry)
{
    co_await go(opener, model->settings(), destinationOf(entry));
    // What was opened may have changed the item, so the hits are read again, but only if the
    // opener is still on show.
    if (opener.isShown())
        co_await model->load();
}

} // namespace

GlobalSearchScreen::GlobalSearchScreen(AppSettings settings, const QString& initialQuery)
    : m_model(std::move(settings), GlobalSearchModel::Covers::Read), m_filter{.text = initialQuery}
{
    // Makes a condition that reads the state each time it is asked, so the views below follow each
    // load without being built anew.
    const auto is = [this](State state) -> Condition { return [this, state] { return m_model.state() == state; }; };
    const Condition offline = is(State::Offline);
    const Action reload = [this] { return m_model.load(); };
    // Called when the offline view is built, so the browser starts with the search text as it is
    // then. It gets the reload action too, as a way back to the full search.
    const auto offlineBrowser = [this, reload] {
        return Destinations::get().embed(m_model.settings(), part::OfflineStock{m_filter.text, reload});
    };

    setTitle([offline] { return offline() ? u"Sök i lagret · offline"_s : u"Sök i hela Dizur"_s; });
    setActions(
        {iconButton(Icon::Refresh, u"Uppdatera"_s, reload).disabledWhen(is(State::Loading)).hiddenWhen(offline)});
    setBody(stack({
        when(offline, offlineBrowser),
        loadingState().visibleWhen(is(State::Loading)),
        errorState([this] { return m_model.error(); }, reload).visibleWhen(is(State::Failed)),
        view(results()).visibleWhen(is(State::Ready)),
    }));
    showsServerReadings(is(State::Ready));
    // The shell has found the server again: the offline copy, a failed read or a missing part gives way to what the
    // server holds.
    reloadWhenChanged(
        *this, [] { return serverReturns(); }, [this] { return m_model.lacksSomething() ? m_model.load() : ready(); });
}

// The count and the list both call hits(). The model memoizes it by filter and kind, so asking
// twice for the same search costs one pass over the index.
View GlobalSearchScreen::results()
{
    const auto count = text([this] { return hitCountText(hits().size()); }).size(13).medium().muted();
    const View header = column().gap(12).of({
        filterCard(),
        caption([this] { return m_model.warnings().join(u'\n'); }).color(Tone::Warning).hiddenWhen([this] {
            return m_model.warnings().isEmpty();
        }),
        stockImageSizeSection(),
        count,
    });
    // Returns the list by value; QList shares its data, so this does not copy the entries.
    return virtualList([this] { return hits(); }, [this](const SearchEntry& entry) { return resultCard(entry); })
        .header(header)
        .empty(emptyState(Icon::SearchOff, u"Inga poster matchar sökningen."_s))
        .contentWidth(stockContentWidth);
}

View GlobalSearchScreen::filterCard()
{
    // Resets the search text as well, since that is part of the filter, and the kind, which is
    // kept beside it.
    const auto clear = [this] {
        m_filter = {};
        m_kind.reset();
    };
    const View field = textField(u"Sök i hela Dizur"_s, m_filter.text)
                           .hint(u"Komponent, verktyg, material, plats, projekt…"_s)
                           .prefixIcon(Icon::Search)
                           .autofocus(!m_filter.text.isEmpty());
    const View selectors = grid(148).of({
        kindSelector(),
        textSelector(u"Alla kategorier"_s, m_filter.category, [this] { return m_model.options(m_kind).categories; }),
        textSelector(u"Alla platser"_s, m_filter.location, [this] { return m_model.options(m_kind).locations; }),
        imageSelector(m_filter.image),
        levelSelector(m_filter.stock),
        textButton(u"Rensa"_s, Icon::Clear, clear).align(Qt::AlignLeft | Qt::AlignVCenter),
    });
    return card(column({field, selectors}).gap(12));
}

View GlobalSearchScreen::kindSelector()
{
    using enum SearchKind;
    const auto choose = [this](std::optional<SearchKind> kind) {
        // Category and location are cleared because their choices come from the kind. A category
        // picked under tools may not exist among components, and would then leave the list empty
        // with no visible reason. Text, image and stock level apply to all kinds and are kept.
        m_kind = kind;
        m_filter.category.clear();
        m_filter.location.clear();
    };
    return dropdown({}, bound([this] { return m_kind; }, choose),
        {{std::nullopt, u"Alla områden"_s}, {Component, u"Komponenter"_s}, {Tool, u"Verktyg"_s},
            {Consumable, u"Förbrukning"_s}, {Material, u"Material"_s}, {Project, u"Projekt"_s}})
        .hint(u"Alla områden"_s);
}

// Reads the facts of every kind, projects included, through RegisterItem over the same JSON. Empty
// facts are skipped, so an entry with just a category and a location shows its kind and those two,
// with no stray separators.
View GlobalSearchScreen::resultCard(const SearchEntry& entry)
{
    const RegisterItem item(entry.item.json());
    const QString facts =
        joinNonEmpty({entry.kindLabel(), item.category(), item.manufacturer(), item.model(), item.location()}, u" · ");
    const View content = row().gap(12).of({
        stockThumbnail(pictureOf(m_model.settings(), entry), fallbackOf(entry), 62),
        column({text(entry.title()).size(15).medium().lines(2), text(facts).size(13).muted().lines(3)}).gap(2).grow(),
        icon(Icon::ChevronRight).color(Tone::OnSurfaceVariant),
    });
    // Copies the entry into the handler: the reference is to the model's hits, which a later load
    // or filter replaces.
    return card(content).padding(10).onTap([this, entry] { return openResult(*this, &m_model, entry); });
}

// The query is a function rather than a string, so each call of hits() uses what the other
// screen's field holds at that moment. Covers are skipped, which saves one image request per
// project.
InlineGlobalSearch::InlineGlobalSearch(AppSettings settings, Text query, Action onShowAll)
    : m_model(std::move(settings), GlobalSearchModel::Covers::Skip),
      m_query(std::move(query)),
      m_onShowAll(std::move(onShowAll))
{
    // Only a change of state rebuilds the content. Typing does not need to, since the views in
    // results() read the query through their own lambdas.
    setBody(rebuildOn([this] { return m_model.state(); }, [this] { return content(); }));
}

// Gives one view for each state. Ready leaves the switch and falls to the result list; the others
// return a line or a banner in its place.
View InlineGlobalSearch::content()
{
    switch (m_model.state()) {
    case State::Loading: return row({spinner(18), text(u"Hämtar sökunderlag…"_s).muted()}).gap(12).padding(8);
    case State::Offline:
        return banner(Tone::WarningContainer, Icon::CloudOff,
            offlineReason(m_model.settings().serverUrl, u"Servern är offline."_s)
                + u" Öppna lagret i sidomenyn för att söka i den senast synkroniserade lagerkopian."_s);
    case State::Failed: return errorLine([this] { return u"Sökning kunde inte laddas: "_s + m_model.error(); });
    case State::Ready: break;
    }
    return results();
}

View InlineGlobalSearch::results()
{
    const auto count = [this] { return hitCountText(hits().size()); };
    // At most seven rows: with 7 hits all are shown and the button below stays hidden, with 8 the
    // first 7 are shown and the button offers all 8. With fewer, mid() returns what there is.
    const auto firstHits = [this] { return hits().mid(0, inlineHitCount); };
    const View showAll = textButton([count] { return u"Visa alla "_s + count(); }, m_onShowAll).visibleWhen([this] {
        return hits().size() > inlineHitCount;
    });
    return column().gap(4).of({
        caption([this] { return m_model.warnings().join(u'\n'); }).color(Tone::Warning),
        row({text(count).size(13).medium().muted().grow(),
            textButton(u"Alla träffar och filter"_s, Icon::Tune, m_onShowAll).dense()}),
        text(u"Inga matchande poster."_s).muted().visibleWhen([this] { return hits().isEmpty(); }),
        forEach(firstHits, [this](const SearchEntry& entry) { return resultRow(entry); }).gap(0),
        showAll,
    });
}

View InlineGlobalSearch::resultRow(const SearchEntry& entry)
{
    // The label is added only when there is a value; otherwise the string stays empty and
    // joinNonEmpty leaves it out.
    const QString aiValue = entry.aiValue.isEmpty() ? QString() : u"AI-värde: "_s + entry.aiValue;
    const QString facts = joinNonEmpty({entry.kindLabel(), aiValue, entry.item.location()}, u" · ");
    const View content = row().gap(12).of({
        picture(pictureOf(m_model.settings(), entry)).asTile(fallbackOf(entry), 44).radius(5).silentOnFailure(),
        column({text(entry.title()).medium().lines(1), caption(facts).lines(2)}).gap(2).grow(),
        icon(Icon::ChevronRight).size(18).color(Tone::OnSurfaceVariant),
    });
    return panel(content).padding(6).radius(8).onTap([this, entry] { return openResult(*this, &m_model, entry); });
}

} // namespace dizur
