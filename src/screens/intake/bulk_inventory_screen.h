#pragma once

#include "models/stock/location.h"
#include "services/intake/intake_saver.h"
#include "widgets/kit/page.h"

namespace dizur {

/// Takes many components into stock from a photographed or pasted list. Unless it stays open, it closes with `true`
/// when a save is complete.
class BulkInventoryScreen : public PageOf<bool> {
public:
    explicit BulkInventoryScreen(AppSettings settings, bool stayOpen = false);

    /// Rows that were read and not yet saved, and the list photos chosen, which go with the rows once they are saved.
    bool hasUnsavedInput() const override { return !m_draft.sourceImages.isEmpty() || holdsUnsavedRows(); }

protected:
    Task<> start() override { return load(); }

private:
    View content();
    View sources();
    View sourceButtons();
    View statusCard();
    View reviewHeader();
    View duplicateActions();
    View saveButton(const QString& label);
    bool hasRows() const { return !m_draft.rows().isEmpty(); }
    bool holdsUnsavedRows() const
    {
        return std::ranges::any_of(m_draft.rows(), [](const DraftRow& row) { return !row->savedLotId; });
    }

    Task<> load();
    Task<> addSourceImage();
    Task<bool> mayReplaceRows();
    Task<> analyzeImages();
    Task<> pasteList();
    void applyDuplicateAction(DuplicateAction action);
    Task<> saveAll();
    Task<> reviewSaveJournal();

    AppSettings m_settings;
    bool m_stayOpen;
    IntakeDraft m_draft;
    QString m_status;
    IntakeSaver m_saver;
    QList<Location> m_locations;
    BusyFlag m_loading;
    Generation m_loads;
    std::optional<QString> m_loadError;
    /// An AI reading, a save or a review of the journal runs, and nothing may be edited.
    BusyFlag m_busy;
};

} // namespace dizur
