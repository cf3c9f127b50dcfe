#pragma once

#include "models/projects/project_ai_inventory.h"
#include "models/projects/project_ai_turn.h"
#include "platform/clock.h"
#include "screens/projects/project_workspace.h"

namespace dizur {

/// The next question to a project's assistant, and the turn that sends it. The server keeps the history.
class AiChat {
public:
    explicit AiChat(ProjectWorkspace& workspace);

    /// Finds out whether the server offers the in-depth tier. Until it is known to, it does not.
    Task<> loadModelSettings();

    AiTier tier() const { return m_tier; }
    void chooseTier(AiTier tier);

    /// The web and the document library exclude each other.
    enum class Source { None, Web, Documents };
    bool uses(Source source) const { return m_source == source; }
    void setUses(Source source, bool on);

    /// In the order chosen, without those that have been deleted since.
    QList<Id> imageIds() const;
    Task<> selectImages();
    Task<> chooseInventory();

    /// Asks for each approval that the question needs, and sends it. Its inputs stay unless it was answered.
    Task<> send();
    /// Only tells the AI of the new journal entries.
    Task<> sync();

    bool isRunning() const { return m_phase != Phase::Idle; }
    /// What the running turn waits for, and for how long it has run.
    QString phaseText() const;
    /// Of the last question that was answered.
    const std::optional<ProjectAiTurnReceipt>& receipt() const { return m_receipt; }

    QString question;
    ProjectAiInventorySelection inventory;

private:
    enum class Phase { Idle, Chat, Sync, History };

    bool isFree() const;
    Task<std::optional<ProjectChatRequest>> approvedRequest();
    Task<bool> approveRadov();
    Task<> runTurn(ProjectChatRequest request);
    Task<> exchange(ProjectChatRequest request);
    void clearQuestion();
    qint64 elapsedSeconds() const;

    ProjectWorkspace& m_workspace;
    AiTier m_tier = AiTier::Vurod;
    Source m_source = Source::None;
    QList<Id> m_imageIds;
    bool m_radovEnabled = false;
    QString m_radovModel;
    /// Why the AI models could not be read, if they could not.
    QString m_modelsFailure;
    Generation m_modelReads;
    BusyFlag m_confirming;
    Phase m_phase = Phase::Idle;
    Timestamp m_started;
    Timer m_ticker;
    std::optional<ProjectAiTurnReceipt> m_receipt;
};

} // namespace dizur
