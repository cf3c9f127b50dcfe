#pragma once

#include "screens/pcb/pcb_host.h"
#include "services/api/api_service.h"
#include "widgets/kit/surface.h"

namespace dizur {

struct PcbContext;

/// The circuit boards of one project: their photos, measuring points and measurements. It fills the room that it gets.
///
///     make<PcbWorkspaceScreen>(projectId, m_api)
class PcbWorkspaceScreen : public Section {
public:
    /// With no `api` (local mode, or offline) the boards are only stored locally. It may be a function, and change.
    PcbWorkspaceScreen(Id projectId, Value<std::optional<ApiService>> api, PcbHost host = {});
    ~PcbWorkspaceScreen() override;

    bool hasUnsavedInput() const override;
    /// Whether the host's asking for `boardId` would put that board in the place of the one open.
    bool wouldLeaveOpenBoardFor(const QString& boardId) const;

protected:
    Task<> start() override;
    void onClosed() override;

private:
    View syncBanner();
    Task<> syncBoards();

    std::unique_ptr<PcbContext> m_pcb;
};

} // namespace dizur
