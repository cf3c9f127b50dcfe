#pragma once

#include "core/json.h"
#include "services/account/app_settings.h"
#include "widgets/kit/page.h"

namespace dizur {

/// Where raw work videos are kept: on this computer and, in server mode, on the server.
class VideoStorageScreen : public Page {
public:
    explicit VideoStorageScreen(AppSettings settings);

protected:
    Task<> start() override { return load(); }

private:
    View localCard();
    View serverCard();

    Task<> load();
    Task<> pickLocalFolder();
    Task<> saveLocal();
    Task<> saveServer();

    AppSettings m_settings;
    BusyFlag m_loading;

    QString m_localRoot;
    bool m_autoCopy = true;
    bool m_moveLocal = false;
    BusyFlag m_savingLocal;

    QString m_serverRoot;
    bool m_moveServer = false;
    /// Null until it has been read.
    Json m_serverSettings;
    BusyFlag m_savingServer;
};

} // namespace dizur
