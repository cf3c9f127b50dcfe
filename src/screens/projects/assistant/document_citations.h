#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

/// Lists the pages that an answer cites and opens the chosen one's PDF, once that is verified to be the cited version.
/// The list is kept for the read copy. Ends quietly if the answer goes away, or the workspace goes on- or offline.
Task<> showDocumentCitations(ProjectWorkspace& workspace, Id messageId);

} // namespace dizur
