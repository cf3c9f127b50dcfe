/*
 * Stamps a chat request with the session id that the workspace shares between turns, then sends it
 * through UnclearWrite with a reload of the workspace at hand.
 */
#include "screens/projects/assistant/ai_session.h"

#include "widgets/kit/unclear_write.h"

namespace dizur {

Task<Json> sendAiTurn(ProjectWorkspace& workspace, ProjectChatRequest request)
{
    request.sessionId = workspace.area<AiSession>().id;
    const auto send = [&] { return workspace.api().projects().projectChat(workspace.projectId(), request); };
    co_return co_await UnclearWrite::once(
        send, [&workspace] { return workspace.load(); },
        request.syncOnly ? UnclearWrite::changed : UnclearWrite::asked);
}

} // namespace dizur
