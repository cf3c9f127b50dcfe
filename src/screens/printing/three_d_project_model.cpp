/*
 * Keeps one project's data and what the user has chosen to see of it. A load reads the parts from
 * the server, builds an index on a worker and then replaces the shown data in one go. The rows are
 * filtered from that index on demand and cached by load number, section and filters. Focusing on a
 * revision switches section and raises a count that tells the screen to scroll.
 */
#include "screens/printing/three_d_project_model.h"

#include "core/text.h"

namespace dizur {
namespace {

// The space keeps a match from arising across the border, as with a category ending in "fila" and
// a name starting with "ment".
bool isFilament(const RegisterItem& item)
{
    return (item.category() + u' ' + item.name()).toLower().contains(u"filament");
}

bool isLinkable(const Project& project)
{
    return project.type() != u"3d_print";
}

/// Empty when the list could not be read, and `failure` then says why.
template <class T>
Task<QList<T>> orEmpty(Task<QList<T>> list, QString* failure)
{
    std::optional<Error> error;
    try {
        co_return co_await std::move(list);
    } catch (const Error& caught) {
        error = caught;
    }
    *failure = error->message();
    co_return QList<T>();
}

} // namespace

ThreeDProjectModel::ThreeDProjectModel(TaskOwner& owner, AppSettings settings, Id projectId, ThreeDFocus focus)
    : m_owner(owner), m_settings(std::move(settings)), m_projectId(projectId), m_openedAtPart(focus.partId.has_value())
{
    // With no focus the section and the expanded sets keep their defaults. A revision without its
    // part still switches to the parts section.
    if (focus.partId || focus.revisionId)
        focusOn(focus);
}

Task<> ThreeDProjectModel::load()
{
    if (!m_owner.isShown())
        co_return;
    const auto loading = m_loading.hold();
    const int ticket = m_loads.next();
    m_error.clear();
    // A failure comes back as a value, so the steps below run either way. Only the newest load may
    // report its error.
    const std::optional<Error> failure = co_await failureOf(fetch(ticket));
    if (failure && m_loads.isCurrent(ticket))
        m_error = failure->message();
    ++m_revealCount;
}

// The project, its results and its notes are required: an exception from them ends the load.
// Consumables and projects are extras, whose failures are kept as texts beside empty lists.
Task<> ThreeDProjectModel::fetch(int ticket)
{
    const ThreeDProject project(co_await printing().threeDProject(m_projectId));
    const auto results = records<ThreeDFinalResult>(co_await printing().threeDFinalResults(m_projectId));
    const auto notes = records<ThreeDNote>(co_await printing().threeDManualJournal(m_projectId));
    QList<RegisterItem> consumables;
    QList<Project> projects;
    QString filamentsFailure;
    QString projectsFailure;
    // Without a user both lists stay empty and no failure is noted.
    if (const std::optional<Id> user = m_settings.userId) {
        consumables = co_await orEmpty(api().registers().listConsumables(*user), &filamentsFailure);
        projects = co_await orEmpty(api().projects().listProjects(*user), &projectsFailure);
    }
    ThreeDIndex index = co_await inBackground([&] { return ThreeDIndex(project, results, notes); });

    // A slow load must not bring back what a later one has replaced, such as a print before its booking.
    if (ticket < m_shownLoad)
        co_return;
    // Nothing is awaited from here on, so the index and its lists change together. If load 2 is
    // shown before load 1 is done, 1 < 2 drops the first; if load 1 is done first, it is shown
    // until load 2 arrives.
    m_shownLoad = ticket;
    m_index = std::move(index);
    m_filaments = filtered(consumables, isFilament);
    m_linkable = filtered(projects, isLinkable);
    m_filamentsFailure = filamentsFailure;
    m_linkableFailure = projectsFailure;
}

// Takes the message by value, because it must outlive the wait for the load.
Task<> ThreeDProjectModel::reloadAndSay(QString message)
{
    co_await load();
    m_owner.showMessage(message);
}

void ThreeDProjectModel::openRevision(const ThreeDOrigin& origin)
{
    focusOn({origin.partId, origin.revisionId});
    // No load takes place here, so the count is raised by hand to make the screen scroll.
    ++m_revealCount;
}

// Replaces the expanded sets instead of adding to them, so other open parts and revisions close.
void ThreeDProjectModel::focusOn(ThreeDFocus focus)
{
    const auto only = [](std::optional<Id> id) { return id ? std::set{*id} : std::set<Id>(); };
    section = ThreeDSection::Parts;
    m_focusRevision = m_selectedRevision = focus.revisionId;
    expanded.parts = only(focus.partId);
    expanded.revisions = only(focus.revisionId);
}

// Falls back to the first revision when none is selected or the selected one is gone after a load;
// a project without revisions gives nothing.
std::optional<Id> ThreeDProjectModel::activeRevision() const
{
    if (m_index.findRevision(m_selectedRevision))
        return m_selectedRevision;
    return m_index.revisions.isEmpty() ? std::nullopt : std::optional(m_index.revisions.first().revisionId);
}

const ThreeDProjectModel::Selection& ThreeDProjectModel::selection() const
{
    return m_selection.get({m_shownLoad, section, filters}, [this] {
        switch (section) {
        case ThreeDSection::Journal: return selectEvents();
        case ThreeDSection::Prints: return selectPrints();
        case ThreeDSection::Gallery: return selectPhotos();
        // The remaining sections have no rows here.
        default: return Selection();
        }
    });
}

ThreeDProjectModel::Selection ThreeDProjectModel::selectEvents() const
{
    const QString query = trim(filters.journalSearch).toLower();
    Selection result;
    for (const ThreeDEvent& event : m_index.events) {
        // Without a chosen type the event is compared with its own type, which always matches. An
        // empty query matches too.
        if (event.type == filters.eventType.value_or(event.type) && event.searchText.contains(query))
            result.rows.append(event);
    }
    return result;
}

ThreeDProjectModel::Selection ThreeDProjectModel::selectPrints() const
{
    Selection result;
    for (const ThreeDPlacedPrint& entry : m_index.prints) {
        const bool inPart = !filters.printedPart || filters.printedPart == entry.origin.partId;
        if (inPart && (!filters.booked || *filters.booked == entry.print.isBooked()))
            result.rows.append(entry);
    }
    return result;
}

ThreeDProjectModel::Selection ThreeDProjectModel::selectPhotos() const
{
    // The order is cached apart from the selection, so typing in the search field filters again
    // but doesn't sort again.
    const QList<ThreeDPhoto>& ordered = m_orderedPhotos.get({m_shownLoad, filters.oldestFirst},
        [this] { return inGalleryOrder(m_index.photos, m_index.finalPhotoIds, filters.oldestFirst); });
    const QString query = trim(filters.gallerySearch).toLower();
    Selection result;
    for (const ThreeDPhoto& photo : ordered) {
        if (!photo.searchText.contains(query))
            continue;
        // The loop goes on past the limit to count the rest: 50 matches with 24 to show give 26
        // hidden.
        if (result.rows.size() < filters.photosShown)
            result.rows.append(photo);
        else
            ++result.hiddenPhotos;
    }
    return result;
}

} // namespace dizur
