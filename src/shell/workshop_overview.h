#pragma once

#include "shell/routes.h"

namespace dizur {

/// The workshop's name, one search over everything, and tiles that open the main areas.
class WorkshopOverview : public Page {
public:
    WorkshopOverview(const AppSettings& settings, OpenRoute open);

private:
    View tile(Icon symbol, const QString& name, const QString& description, const QString& route);

    OpenRoute m_open;
    QString m_query;
};

} // namespace dizur
