/*
 * Loads everything that can be searched into an index and answers filtered queries from it. A load
 * reads from the server or the local store, builds the index in the background, and then publishes
 * outcome and index together. Loads may overlap, so each takes a ticket first and needs it
 * accepted before it touches the shared index. Queries are memoized under a revision number that
 * goes up with each published load.
 */
#include "screens/stock/global_search_model.h"

#include "core/text.h"
#include "services/local/workshop_store.h"

namespace dizur {

Task<> GlobalSearchModel::load()
{
    const int ticket = m_loads.begin();
    // Back to Loading, while the old index stays in place so that hits() and options() still have
    // something to read.
    m_outcome = {};
    Outcome outcome{State::Offline};
    std::shared_ptr<const SearchIndex> spare;
    try {
        if (!co_await isOffline()) {
            SearchSources sources = co_await (m_settings.isServer() ? readServer(&outcome.warnings) : readLocal());
            // The lambda refers to a local of this coroutine, which stays alive because the build
            // is awaited here. The exchange hands the sources over and leaves an empty set behind.
            spare = co_await inBackground([&] { return std::make_shared<SearchIndex>(std::exchange(sources, {})); });
            outcome.state = State::Ready;
        }
    } catch (const Error& error) {
        outcome = {State::Failed, error.text()};
    }
    // A read can fail because the server went away halfway. Asking again turns that into Offline
    // and drops the error text; in local mode the failure stands.
    if (outcome.state == State::Failed && co_await isOffline())
        outcome = {State::Offline};

    if (m_loads.claim(ticket)) {
        m_outcome = outcome;
        if (spare)
            m_index.swap(spare);
        // Part of the memo key in hits(): going from 3 to 4 makes the same filter search again, in
        // the new index.
        ++m_revision;
    }
    // Holds the previous index after a swap, or the new one if the ticket was not accepted. Either
    // is released in the background, as in the destructor.
    discardInBackground(std::move(spare));
}

const QList<SearchEntry>& GlobalSearchModel::hits(const StockFilter& filter, std::optional<SearchKind> kind) const
{
    return m_hits.get({m_revision, filter, kind}, [&] { return m_index->find(kind, filter); });
}

Task<bool> GlobalSearchModel::isOffline() const
{
    // Local mode is never offline and sends no request. In server mode a failed check counts the
    // same as an answer other than true.
    co_return m_settings.isServer() && co_await orNothing(ApiService(m_settings).healthCheck()) != true;
}

Task<SearchSources> GlobalSearchModel::readLocal() const
{
    const auto store = WorkshopStore::of(m_settings);
    SearchSources sources;
    sources.lots = co_await store->listInventory();
    sources.tools = co_await store->listTools();
    sources.consumables = co_await store->listConsumables();
    sources.projects = co_await store->listProjects();
    co_return std::move(sources);
}

Task<SearchSources> GlobalSearchModel::readServer(QStringList* warnings) const
{
    const ApiService api(m_settings);
    const Id workshop = m_settings.workshopId();
    const auto store = WorkshopStore::of(m_settings);
    // These five are required: an error from one of them leaves this method and fails the whole
    // load. The two reads further down only add a warning.
    auto lots = store->listInventory();
    auto tools = store->listTools();
    auto consumables = store->listConsumables();
    auto materials = api.registers().listMaterials(workshop);
    auto projects = store->listProjects();

    SearchSources sources;
    sources.ownerId = workshop;
    sources.lots = co_await lots;
    sources.tools = co_await tools;
    sources.consumables = co_await consumables;
    sources.materials = co_await materials;
    sources.projects = co_await projects;

    // Each followed by the failure's own reason, so that a refused certificate or an ended session is named.
    QString failure;
    if (auto aiValues = co_await orNothing(api.review().listInventoryAiValues(workshop), &failure))
        sources.aiValues = std::move(*aiValues);
    else
        warnings->append(joinSentences(u"AI-värden kunde inte hämtas; övrig sökning fungerar."_s, sentence(failure)));
    if (auto references = co_await orNothing(api.library().listLibraryReferences(workshop), &failure))
        sources.references = std::move(*references);
    else
        warnings->prepend(
            joinSentences(u"Referensbiblioteket kunde inte hämtas; övrig sökning fungerar."_s, sentence(failure)));
    if (m_covers == Covers::Read)
        sources.coverImageIds = co_await readCovers(sources.projects);
    co_return std::move(sources);
}

Task<QHash<Id, Id>> GlobalSearchModel::readCovers(QList<Project> projects) const
{
    const auto store = WorkshopStore::of(m_settings);
    // Keeps each project's id beside its pending lookup, so that the answers can be matched
    // without relying on the project list again.
    std::vector<std::pair<Id, Task<std::optional<JsonList>>>> lookups;
    for (const Project& project : std::as_const(projects))
        lookups.emplace_back(project.id(), orNothing(store->listProjectImages(project.id())));

    QHash<Id, Id> covers;
    for (auto& lookup : lookups) {
        // A failed lookup becomes an empty list. That gives no id below, so the project gets no
        // entry in the hash.
        const JsonList images = (co_await lookup.second).value_or(JsonList());
        if (const auto cover = images.value(0)["id"].optTruncated())
            covers.insert(lookup.first, *cover);
    }
    co_return covers;
}

} // namespace dizur
