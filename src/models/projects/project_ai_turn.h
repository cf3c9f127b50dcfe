#pragma once

#include "models/projects/project_ai_message.h"

namespace dizur {

/// What the server said about its answer to a question, and how long that took.
struct ProjectAiTurnReceipt {
    static ProjectAiTurnReceipt fromServerResponse(qint64 elapsedSeconds, const Json& response);

    QString assistantLabel() const;
    /// By id, or by the exact text when the server gave no id.
    bool matchesAssistantMessage(const ProjectAiMessage& message) const;
    /// "Senaste anropet: …"
    QString line() const;

    QString answer;
    QString assistantMode;
    QString model;
    qint64 elapsedSeconds = 0;
    std::optional<double> aiCostSek;
    std::optional<Id> assistantMessageId;
};

/// Which model gave an answer. A receipt that matches fills in what was not stored with it; nothing is guessed, so the
/// text is empty when neither names a model.
QString aiReplyProvenance(const ProjectAiMessage& message, const std::optional<ProjectAiTurnReceipt>& receipt);

} // namespace dizur
