#pragma once

#include "core/json.h"
#include "models/projects/repair_bundle_preview.h"
#include "widgets/kit/dialog.h"

#include <QSet>

namespace dizur {

/// Shows what a checked bundle holds, and imports the entries that the user confirms. Answers true after an import.
class RepairBundlePreviewDialog : public DialogOf<bool> {
public:
    struct Target {
        Id projectId = 0;
        QString projectTitle;
        QString accountLabel;
    };
    /// Takes the ids of the chosen entries, and gives the server's answer.
    using Import = Callback<Task<Json>(QStringList)>;

    /// With no `onImport` the bundle can only be looked at.
    RepairBundlePreviewDialog(RepairBundlePreview preview, Target target, bool previewedBefore, Import onImport);

protected:
    Task<bool> mayClose() override { return ready(!m_importing); }

private:
    QString targetLine() const;
    QString accountLine() const;
    View targetCard() const;
    View entryChooser();
    View entryCard(const RepairPreviewEntry& entry);
    View importButton();
    void selectAll();

    Task<> commit();
    Task<bool> confirmImport(qsizetype selected);
    Task<> importAndReport(QStringList ids);

    RepairBundlePreview m_preview;
    Target m_target;
    Import m_onImport;
    QSet<QString> m_selected;
    QSet<QString> m_unfolded;
    BusyFlag m_importing;
};

/// Tells, in a dialog, what stopped a step of an import.
Task<> showImportFailure(Surface& opener, QString title, Error failure, int width = 560);

} // namespace dizur
