#pragma once

#include "services/archive/combined_import.h"
#include "widgets/kit/page.h"

namespace dizur {

/// Where every import file enters: from a file that the user picks, or as one part of a package.
class InventoryCombinedImportScreen : public Page, private CombinedImport::Prompts {
public:
    explicit InventoryCombinedImportScreen(AppSettings settings, std::optional<Json> initialDocument = {});

    /// The proposals chosen in the batch under review and not yet applied.
    bool hasUnsavedInput() const override { return m_import.canApply(); }

protected:
    Task<> start() override;

private:
    View actionButtons();
    View messages();
    View selectionBar();
    View itemList();
    /// Another file takes the place of the batch under review, and of what was chosen in it.
    Task<> readAnother();

    Task<bool> approve(Approval approval) override;
    Task<> reviewPackage(InventoryImportBundle bundle) override;
    Task<> reviewCorrections(Json document, Json preview) override;
    Task<> reviewLibrary(Json document, Json preview) override;

    AppSettings m_settings;
    std::optional<Json> m_initialDocument;
    CombinedImport m_import;
};

} // namespace dizur
