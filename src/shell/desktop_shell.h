#pragma once

#include "shell/routes.h"
#include "shell/server_watch.h"
#include "shell/sidebar.h"

class QMouseEvent;

namespace dizur {

/// The frame of the running application: the sidebar, and beside it the pages. It lives until the next reload.
class DesktopShell : public Surface {
public:
    DesktopShell(AppSettings settings, Callback<void()> reload);

protected:
    Task<> start() override;
    void onClosed() override;
    void arrange(QRect area) override;
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    void openRoute(const QString& route, const std::optional<QString>& arguments);
    /// In place of every open page, once what they hold unsaved may go.
    Task<> showRoute(QString route, std::optional<QString> arguments);
    Task<> mouseBack();
    bool isNarrow() const;
    void slideSidebar(bool expanded);
    bool closeNarrowSidebar(const QMouseEvent& press);
    void offerLogin();
    Task<> renewSession();

    RouteContext m_context;
    ServerWatch m_server;
    SidebarState m_menu;
    PageStack* m_pages = new PageStack;
    QWidget* m_sidebar = nullptr;
    QWidget* m_shadow = nullptr;
    std::optional<double> m_expansion; ///< from 0 to 1 as the sidebar slides; decided by the first layout
    int m_sessionEndings;              ///< those that have been offered a new login
    BusyFlag m_renewing;
};

} // namespace dizur
