#pragma once

#include "core/text.h"
#include "screens/projects/project_workspace.h"

namespace dizur {

/// What ties together all AI turns for as long as a project is open.
struct AiSession {
    const QString id = newUuid();
};

/// Sends one turn to the project's assistant in the project's session. The server keeps the question, its answer and
/// the cost even when the answer is lost on the way: then the project is read again, so that the history shows what
/// was stored, and the failure says that the question may already be answered.
Task<Json> sendAiTurn(ProjectWorkspace& workspace, ProjectChatRequest request);

} // namespace dizur
