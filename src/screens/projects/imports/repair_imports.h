#pragma once

#include "screens/projects/project_workspace.h"

#include <QSet>

namespace dizur {

/// Brings a repair bundle into the open project, and mends earlier imports. Nothing is sent that the user has not
/// first reviewed and confirmed.
class RepairImports {
public:
    explicit RepairImports(ProjectWorkspace& workspace) : m_workspace(workspace) {}

    /// For the title bar.
    View menu();

    Task<> openRepairBundlePreview();
    Task<> completeRepairBundleImages();
    Task<> correctOldRepairOrder();

private:
    RepairImportsApi api() const { return m_workspace.api().repairImports(); }

    Task<> previewBundle();
    Task<> completeImages();
    Task<> correctOrder();
    /// The only earlier import, or the one that the user picks.
    Task<std::optional<Id>> chooseReceipt(QString title, QString countSuffix, QString whenNone);

    ProjectWorkspace& m_workspace;
    BusyFlag m_previewingBundle;
    BusyFlag m_completingImages;
    QSet<QString> m_seenBundleKeys;
};

} // namespace dizur
