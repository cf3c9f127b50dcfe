#pragma once

#include "services/api/api_service.h"
#include "widgets/kit/surface.h"

namespace dizur {

struct DiagnosticContext;

/// The troubleshooting sessions of one project, beside its circuit boards. It fills the room that it gets.
class DiagnosticWorkspaceScreen : public Section {
public:
    /// With no `api` (local mode, or offline) everything is only stored locally.
    DiagnosticWorkspaceScreen(Id projectId, const std::optional<ApiService>& api, bool withoutServer = false);
    ~DiagnosticWorkspaceScreen() override;

protected:
    Task<> start() override;
    void onClosed() override;

private:
    std::unique_ptr<DiagnosticContext> m_context;
};

} // namespace dizur
