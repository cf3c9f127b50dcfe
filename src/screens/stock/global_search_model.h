#pragma once

#include "screens/stock/overlapping_loads.h"
#include "screens/stock/search_index.h"
#include "services/account/app_settings.h"
#include "widgets/kit/value.h"

namespace dizur {

/// Loads all that the workshop keeps, for both forms of the global search.
class GlobalSearchModel {
public:
    enum class State { Loading, Offline, Failed, Ready };
    /// The projects' covers cost a request each.
    enum class Covers { Skip, Read };

    GlobalSearchModel(AppSettings settings, Covers covers) : m_settings(std::move(settings)), m_covers(covers) {}
    ~GlobalSearchModel() { discardInBackground(std::move(m_index)); }

    /// Never fails: see state().
    Task<> load();

    const AppSettings& settings() const { return m_settings; }
    State state() const { return m_outcome.state; }
    QString error() const { return m_outcome.error; }
    /// What could not be read, though the search works without it.
    QStringList warnings() const { return m_outcome.warnings; }
    /// Offline, failed, or with a warning: worth loading again once the server is back.
    bool lacksSomething() const
    {
        return state() == State::Offline || state() == State::Failed || !m_outcome.warnings.isEmpty();
    }

    /// No kind stands for all of them.
    const QList<SearchEntry>& hits(const StockFilter& filter, std::optional<SearchKind> kind = {}) const;
    FilterOptions options(std::optional<SearchKind> kind) const { return m_index->options(kind); }

private:
    struct Outcome {
        State state = State::Loading;
        QString error = {};
        QStringList warnings = {};
    };

    Task<bool> isOffline() const;
    Task<SearchSources> readLocal() const;
    Task<SearchSources> readServer(QStringList* warnings) const;
    /// A project whose images cannot be read simply has no cover.
    Task<QHash<Id, Id>> readCovers(QList<Project> projects) const;

    AppSettings m_settings;
    Covers m_covers;
    OverlappingLoads m_loads;
    Outcome m_outcome;
    std::shared_ptr<const SearchIndex> m_index = std::make_shared<SearchIndex>();
    int m_revision = 0;
    Memo<std::tuple<int, StockFilter, std::optional<SearchKind>>, QList<SearchEntry>> m_hits;
};

} // namespace dizur
