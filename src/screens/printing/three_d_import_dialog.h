#pragma once

#include "core/state.h"
#include "models/printing/three_d_import.h"
#include "services/api/api_service.h"
#include "widgets/kit/dialog.h"
#include "widgets/kit/unclear_write.h"

#include <QPointer>

namespace dizur {

/// Has the server preview a hand-over package, and imports what the user chooses. Answers the project that received it.
/// An import whose outcome is unknown may have been stored: then the project list and `reloadOpener` are read again,
/// the dialog stays with the same preview, and a second press sends its token again, which the server knows.
class ThreeDImportDialog : public DialogOf<Id> {
public:
    explicit ThreeDImportDialog(
        const AppSettings& settings, std::optional<Id> targetProjectId = {}, Reload reloadOpener = {});

protected:
    Task<> start() override { return loadProjects(); }

private:
    View previewList(const ThreeDPackagePreview& preview);
    View partRow(const ThreeDPackagePart& part);
    QList<Option<Id>> targets() const;

    Task<> loadProjects();
    /// What an import may have changed.
    Task<> readAgain();
    Task<> chooseFile();
    Task<> commit();

    PrintingApi m_api;
    Reload m_reloadOpener;
    QList<Option<Id>> m_projects;
    /// The list read after an import that may have been stored is newer than the one asked for on opening.
    Generation m_projectLoads;
    QString m_fileName;
    std::optional<ThreeDPackagePreview> m_preview;
    /// Shows the preview, and what the user chose in it.
    QPointer<QWidget> m_contents;
    ThreeDImportChoice m_choice;
    BusyFlag m_busy;
    Refusal m_error;
};

} // namespace dizur
