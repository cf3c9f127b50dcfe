#pragma once

#include "shell/routes.h"

#include <QHash>

namespace dizur {

class ServerWatch;

struct SidebarState {
    QString route;
    bool expanded = true;
    /// The groups that the user has opened or closed, by their keys.
    QHash<QString, bool> groups;
};

/// The full menu or the rail of icons, as the state says.
View sidebar(const AppSettings& settings, SidebarState& state, const ServerWatch& server, OpenRoute open);

} // namespace dizur
