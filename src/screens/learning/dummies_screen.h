#pragma once

#include "models/learning/contribution.h"
#include "services/account/app_settings.h"
#include "widgets/kit/page.h"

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
    QList<ContributionGroup> groups() const;

    Task<> loadContributions();
    Task<> openContributionGroup(ContributionGroup group);

    AppSettings m_settings;
    QString m_search;
    QList<ContributionGroup> m_groups;
    bool m_unlisted = false; ///< the users' pictures could not be listed, and are read again once the server is back
    BusyFlag m_loading;
    Generation m_loads;
};

} // namespace dizur
