#pragma once

#include "core/task_owner.h"
#include "platform/clock.h"
#include "services/account/app_settings.h"
#include "services/documents/automatic_document_sync.h"

namespace dizur {

/// Checks the server every 10 seconds, and starts the background work that follows a healthy check.
class ServerWatch {
public:
    ServerWatch(TaskOwner& owner, AppSettings settings) : m_owner(owner), m_settings(std::move(settings)) {}

    /// Does nothing outside server mode.
    void start();
    void stop();

    /// Nothing until the first check has ended. Between checks a request to the server may have told otherwise.
    std::optional<bool> online() const;
    std::optional<Timestamp> lastCheck() const { return m_lastCheck; }

private:
    Task<> checkServerConnection();
    Task<bool> isHealthy();

    TaskOwner& m_owner;
    AppSettings m_settings;
    Timer m_timer;
    BusyFlag m_checking;
    std::optional<Timestamp> m_lastCheck;
    AutomaticDocumentSync m_documents{
        m_settings, [this] { return m_owner.isShown(); }, [this] { return online() == true; }};
};

} // namespace dizur
