#pragma once

#include "models/learning/contribution.h"
#include "services/account/app_settings.h"
#include "widgets/kit/page.h"
#include "widgets/kit/value.h"

namespace dizur {

struct Article;

/// The searchable handbook, and in server mode the pictures that users have published to it.
class DummiesScreen : public Page {
public:
    explicit DummiesScreen(AppSettings settings);

protected:
    Task<> start() override { return loadContributions(); }

private:
    View header();
    View articleCard(const Article& article);
    View contributionCard(const ContributionGroup& group);

    QString query() const;
    QList<Article> articles() const;
    /// Places in `m_groups`, which cost less to make and to free than copies of the groups.
    const QList<qsizetype>& groups() const;

    Task<> loadContributions();
    Task<> openContributionGroup(ContributionGroup group);

    AppSettings m_settings;
    QString m_search;
    QList<ContributionGroup> m_groups;
    /// For each of `m_groups`, the search text of each of its pictures; made once a load.
    QList<QStringList> m_searchTexts;
    /// Every place in `m_groups`.
    QList<qsizetype> m_everyGroup;
    /// Counts the lists that a load has put in place.
    int m_listed = 0;
    Memo<std::pair<int, QString>, QList<qsizetype>> m_found;
    bool m_unlisted = false; ///< the users' pictures could not be listed, and are read again once the server is back
    BusyFlag m_loading;
    Generation m_loads;
};

} // namespace dizur
