#pragma once

#include "core/task_owner.h"
#include "platform/clock.h"
#include "services/pcb/pcb_sync_service.h"

namespace dizur {

/// Decides when a workspace syncs, and words the outcome. Without a server it does nothing.
class PcbSyncScheduler {
public:
    /// The workspace that is kept in step.
    class Client {
    public:
        virtual ~Client() = default;

        virtual bool isBusy() const = 0;
        /// An open board is never replaced under the user.
        virtual bool hasOpenBoard() const = 0;
        virtual Task<> load() = 0;
        /// As load(), but it neither reports a failure nor opens a board.
        virtual Task<> loadQuietly() = 0;
    };

    PcbSyncScheduler(TaskOwner& owner, Client& client, Id projectId);

    /// Another server than before is soon synced with.
    void setApi(std::optional<ApiService> api);
    bool hasApi() const { return m_api.has_value(); }
    bool isRunning() const { return m_running; }
    /// The last automatic sync failed, and waits for its next turn.
    bool isPaused() const { return m_paused; }
    QString bannerText() const;

    /// Each request replaces the one that is waiting. Requests during a sync lead to one more afterwards.
    void scheduleAutoSync(std::chrono::milliseconds delay = 5s);
    /// The manual sync. It gives nothing, and has said why, when it fails.
    Task<std::optional<PcbSyncReport>> syncBoards();

    void stop();

private:
    Task<> runAutoSync();
    void showAutomaticOutcome(const PcbSyncReport& report);
    /// Marks a sync as running for as long as the result lives.
    std::shared_ptr<void> beginSync();

    TaskOwner& m_owner;
    Client& m_client;
    Id m_projectId;
    std::optional<ApiService> m_api;
    bool m_apiGiven = false;
    Timer m_autoSync;
    Timer m_periodic;
    TaskQueue m_turns;
    bool m_running = false;
    bool m_rerun = false;
    bool m_paused = false;
    QString m_status = u"Automatisk synkronisering är aktiv."_s;
    int m_conflicts = 0;
};

} // namespace dizur
