#pragma once

#include "shell/routes.h"
#include "shell/server_watch.h"
#include "shell/sidebar.h"

namespace dizur {

/// The frame of the running application: the sidebar, and beside it the pages. It lives until the next reload.
class DesktopShell : public Surface {
public:
    DesktopShell(AppSettings settings, Callback<void()> reload);

protected:
    Task<> start() override;
    void onClosed() override { m_server.stop(); }
    void arrange(QRect area) override;
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    void openRoute(const QString& route, const std::optional<QString>& arguments);
    Task<> mouseBack();
    bool isNarrow() const;
    void slideSidebar(bool expanded);

    RouteContext m_context;
    ServerWatch m_server;
    SidebarState m_menu;
    PageStack* m_pages = new PageStack;
    QWidget* m_sidebar = nullptr;
    QWidget* m_shadow = nullptr;
    std::optional<double> m_expansion; ///< from 0 to 1 as the sidebar slides; decided by the first layout
};

} // namespace dizur
