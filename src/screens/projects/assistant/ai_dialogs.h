#pragma once

#include "screens/projects/project_workspace.h"

// What the user is asked before a question goes to the AI.
namespace dizur {

/// The ids of the pictures to send, in the order chosen.
Task<std::optional<QList<Id>>> selectAiImages(ProjectWorkspace& workspace, QList<Id> chosen);

/// Shows the whole message, with its stock block.
Task<bool> confirmAiInventoryMessage(Surface& opener, QString message);
/// The trimmed words to search the document library for.
Task<std::optional<QString>> confirmDocumentQuery(Surface& opener);
Task<bool> confirmRadovRequest(Surface& opener, QString model);

} // namespace dizur
