#pragma once

#include "core/json.h"
#include "services/account/app_settings.h"
#include "widgets/kit/page.h"

namespace dizur {

/// Where raw work videos are kept: on this computer and, in server mode, on the server.
class VideoStorageScreen : public Page {
public:
    explicit VideoStorageScreen(AppSettings settings);

    /// A folder that was typed or picked and not yet saved.
    bool hasUnsavedInput() const override;

protected:
    Task<> start() override { return load(); }

private:
    View localCard();
    View serverCard();

    /// Without `withLocal`, only the server's part.
    Task<> load(bool withLocal = true);
    Task<> pickLocalFolder();
    Task<> saveLocal();
    Task<> saveServer();

    AppSettings m_settings;
    BusyFlag m_loading;

    QString m_localRoot;
    QString m_savedLocalRoot;
    bool m_autoCopy = true;
    bool m_savedAutoCopy = true;
    bool m_moveLocal = false;
    BusyFlag m_savingLocal;

    QString m_serverRoot;
    QString m_savedServerRoot;
    bool m_moveServer = false;
    /// Null until it has been read.
    Json m_serverSettings;
    /// Why the last read of the server's settings failed; empty once one has succeeded.
    QString m_serverFailure;
    BusyFlag m_savingServer;
};

} // namespace dizur
