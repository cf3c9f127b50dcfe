#pragma once

#include "models/printing/three_d_import.h"
#include "services/api/api_service.h"
#include "widgets/kit/dialog.h"

#include <QPointer>

namespace dizur {

/// Has the server preview a hand-over package, and imports what the user chooses. Answers the project that received it.
class ThreeDImportDialog : public DialogOf<Id> {
public:
    explicit ThreeDImportDialog(const AppSettings& settings, std::optional<Id> targetProjectId = {});

protected:
    Task<> start() override { return loadProjects(); }

private:
    View previewList(const ThreeDPackagePreview& preview);
    View partRow(const ThreeDPackagePart& part);
    QList<Option<Id>> targets() const;

    Task<> loadProjects();
    Task<> chooseFile();
    Task<> commit();

    PrintingApi m_api;
    QList<Option<Id>> m_projects;
    QString m_fileName;
    std::optional<ThreeDPackagePreview> m_preview;
    /// Shows the preview, and what the user chose in it.
    QPointer<QWidget> m_contents;
    ThreeDImportChoice m_choice;
    BusyFlag m_busy;
    QString m_error;
};

} // namespace dizur
