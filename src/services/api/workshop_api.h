#pragma once

#include "services/api/api_request.h"

namespace dizur {

/// In SEK.
struct BudgetLimits {
    double daily = 0;
    double monthly = 0;
    double session = 0;
};

struct DummiesPublication {
    std::optional<QString> title;
    std::optional<QString> category;
    std::optional<QString> comment;
    std::optional<QString> groupId;
};

/// The workshop's AI settings, its second-hand inbox, the learning contributions and the video storage.
class WorkshopApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    Task<Json> workshopAiModels() const;
    Task<Json> workshopBudget(const std::optional<QString>& sessionId = {}) const;
    Task<Json> updateWorkshopBudget(const BudgetLimits& limits) const;

    Task<JsonList> listSecondHandInbox(Id workshop) const;
    /// The find as stored after the decision; an answer that names another find is refused, with an unknown outcome.
    Task<Json> decideSecondHandInbox(Id workshop, Id find, const QString& action) const;

    Task<JsonList> listDummiesContributions() const;
    Task<Json> publishProjectImageToDummies(Id project, Id image, const DummiesPublication& publication) const;

    Task<Json> videoStorageSettings() const;
    Task<Json> updateVideoStorageSettings(const QString& rootPath, bool migrateExisting) const;
};

} // namespace dizur
