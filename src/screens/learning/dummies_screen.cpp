/*
 * Searches the built-in handbook and the pictures published from the workshop's projects with one
 * search field. The articles are filtered directly, while the contributions are loaded from the
 * server, grouped on a worker and then shown by index into m_groups. That list, its search texts
 * and the list of all indexes are replaced together, since a position in one is used in the
 * others. A newer load makes an older one's result stale.
 */
#include "screens/learning/dummies_screen.h"

#include "core/lists.h"
#include "screens/learning/article_screen.h"
#include "services/api/api_service.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"
#include "widgets/media/swipe_image_gallery.h"

#include <numeric>

namespace dizur {
namespace {

FlowView contributionsIntro()
{
    const QString about = u"Bilder och anteckningar som publicerats från dina verkliga projekt. Kategorierna används "
                          "nu så att samlingen går att sortera bättre när den växer."_s;
    return column({heading(u"Användarupplevelser"_s), text(about).muted()}).padding({0, 16, 0, 4});
}

} // namespace

DummiesScreen::DummiesScreen(AppSettings settings) : m_settings(std::move(settings))
{
    setTitle(u"Dizur för dummies"_s);
    // The list's entries are positions and not groups, so a search only has to produce numbers and
    // copies no pictures' data.
    const auto entry = [this](qsizetype group) { return contributionCard(m_groups[group]); };
    setBody(virtualList([this] { return groups(); }, entry)
            .contentWidth(900)
            .header(header())
            .footer(progressBar().visibleWhen(m_loading)));
    showsServerReadings([this] { return !m_unlisted; });
    // The shell has found the server again: what it could not give is read now.
    reloadWhenChanged(
        *this, [] { return serverReturns(); }, [this] { return m_unlisted ? loadContributions() : ready(); });
}

View DummiesScreen::header()
{
    return column({
        heading(u"Sökbar tryvoshandbok"_s),
        text(
            u"Bilderna är illustrationer i avsnitten. Själva kunskapen ligger som sökbar text i appen och kan växa över tid."_s)
            .muted(),
        padded({0, 4}, searchField(u"Sök t.ex. svullen kondensator, kallödning, Q17, polaritet..."_s, m_search)),
        card(text(u"Ingen träff."_s)).visibleWhen([this] { return articles().isEmpty() && groups().isEmpty(); }),
        forEach([this] { return articles(); }, [this](const Article& article) { return articleCard(article); }),
        contributionsIntro().visibleWhen([this] { return !groups().isEmpty(); }),
    });
}

View DummiesScreen::articleCard(const Article& article)
{
    return listRow(article.title)
        .leading(Icon::MenuBook)
        .subtitle(article.category + u" · "_s + article.summary)
        .trailing(Icon::ChevronRight)
        .asCard()
        .onTap([this, article] { return open<ArticleScreen>(article); });
}

View DummiesScreen::contributionCard(const ContributionGroup& group)
{
    // Title, category and comment come from the first picture, so a group must hold at least one.
    const Contribution& first = group.first();
    const QString count = intText(group.size()) + (group.size() == 1 ? u" bild"_s : u" bilder"_s);
    // Empty pieces are left out with their separator. Three pictures in "Relä" with the comment "
    // Bränd spole " give "Relä · 3 bilder · Bränd spole"; without a comment the line ends after "3
    // bilder".
    const QString details = first.category() + u" · "_s + joinNonEmpty({count, trim(first.comment())}, u" · ");
    // The tap captures the group by value, because a reload may replace m_groups while the card is
    // still there.
    return listRow(first.title())
        .leading(Icon::PhotoCamera)
        .below(caption(details).size(13).lines(3))
        .trailing(Icon::OpenInFull)
        .asCard()
        .onTap([this, group] { return openContributionGroup(group); })
        .disabledWhen(m_loading);
}

QString DummiesScreen::query() const
{
    // Lower case because the search below compares letter for letter; the texts it is compared
    // with must be in lower case as well.
    return trim(m_search).toLower();
}

QList<Article> DummiesScreen::articles() const
{
    return filtered(handbook(), [query = query()](const Article& article) { return article.matches(query); });
}

const QList<qsizetype>& DummiesScreen::groups() const
{
    // Taken once into a local, so that the workers compare with a fixed text and do not read the
    // search field.
    const QString query = this->query();
    if (query.isEmpty())
        return m_everyGroup;
    // The key holds the load's number beside the query. After a reload the same query is therefore
    // searched again, and old positions are not used on new groups.
    return m_found.get({m_listed, query}, [&] {
        // The groups of a workshop that has published many pictures would hold up the window for each key.
        return inBands<qsizetype>(m_groups.size(), [&](qsizetype first, qsizetype last) {
            // Each band gathers its own hits from `first` up to but not including `last`, so the
            // bands share no list while they run.
            QList<qsizetype> found;
            for (qsizetype at = first; at < last; ++at) {
                if (std::ranges::any_of(m_searchTexts[at], [&](const QString& text) { return text.contains(query); }))
                    found.append(at);
            }
            return found;
        });
    });
}

Task<> DummiesScreen::loadContributions()
{
    if (!m_settings.isServer())
        co_return;
    const auto loading = m_loading.hold();
    // Drawn before the request, so that of two overlapping loads only the later one may change
    // what is shown.
    const int ticket = m_loads.next();
    try {
        JsonList rows = co_await ApiService(m_settings).workshop().listDummiesContributions();
        // Grouped, and their search texts made, on a worker: a workshop may have published many.
        auto [groups, texts, places] = co_await inBackground([&rows] {
            // Taking the rows out of `rows` lets them be freed here on the worker, once the groups
            // are made.
            QList<ContributionGroup> grouped = groupContributions(records<Contribution>(std::exchange(rows, {})));
            QList<QStringList> searched = mapped(
                grouped, [](const ContributionGroup& group) { return mapped(group, &Contribution::searchText); });
            QList<qsizetype> every(grouped.size());
            // Fills in 0, 1, 2 and so on, which is what groups() returns for an empty query
            // without searching.
            std::iota(every.begin(), every.end(), 0);
            return std::tuple(std::move(grouped), std::move(searched), std::move(every));
        });
        // The stale result may be long as well, so it too is freed in the background.
        if (!m_loads.isCurrent(ticket))
            co_return destroyInBackground(std::tuple(std::move(groups), std::move(texts)));
        destroyInBackground(std::tuple(std::exchange(m_groups, std::move(groups)),
            std::exchange(m_searchTexts, std::move(texts)), std::exchange(m_everyGroup, std::move(places))));
        // Raised after the lists are replaced, which retires the search results kept for the
        // former ones.
        ++m_listed;
        m_unlisted = false;
    } catch (const Error&) {
        // The handbook stands without them: the section stays hidden, and nothing is said.
        if (m_loads.isCurrent(ticket))
            m_unlisted = true;
    }
}

Task<> DummiesScreen::openContributionGroup(ContributionGroup group)
{
    // Holding the flag disables the cards and shows the progress bar, so a second group cannot be
    // tapped while this one is fetched.
    const auto loading = m_loading.hold();
    QList<SwipeGalleryItem> items;
    for (const Contribution& entry : group) {
        // A group that cannot be fetched whole does not open, and says nothing.
        const std::optional<QByteArray> bytes =
            co_await orNothing(ApiService(m_settings).projects().projectImageBytes(entry.projectId(), entry.imageId()));
        // Returning here also releases the flag, so the cards can be used again.
        if (!bytes)
            co_return;
        items.append({.image = PictureSource::bytes(*bytes), .title = entry.title(), .caption = entry.comment()});
    }
    // Started and not awaited: this task ends at once and releases the flag, instead of showing
    // progress for as long as the gallery is open.
    run(openSwipeImageGallery(*this, items));
}

} // namespace dizur
