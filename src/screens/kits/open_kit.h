#pragma once

#include "core/task_owner.h"
#include "models/kits/kit_comparison.h"
#include "services/kits/building_projects_store.h"
#include "services/kits/kit_stock.h"

namespace dizur {

/// The selected kit: where its guide stands, and how it compares with the stock. Make it shared: its tasks hold on to
/// it.
class OpenKit : public std::enable_shared_from_this<OpenKit> {
public:
    /// Starts at the first step. Fails when the kit's progress cannot be read.
    OpenKit(TaskOwner& owner, const AppSettings& settings, BuildingKit kit, BusyFlag& busy);

    /// The current step's note, as it is being typed.
    QString note;
    bool partsShown = true;
    bool attachmentsShown = false;

    const BuildingKit& kit() const { return m_kit; }
    const QList<BuildStep>& steps() const { return m_steps; }
    qsizetype stepIndex() const { return m_stepIndex; }
    bool isDone(const BuildStep& step) const { return m_progress.isDone(step.id()); }
    qsizetype doneCount() const;

    /// Saves the current step's note, and its tick if one is given. Does nothing while busy. Tells whether it saved.
    bool saveProgress(std::optional<bool> tick = {});
    /// Stays on a step whose note could not be saved.
    void jump(qsizetype index);
    /// Before another kit is selected. False when a note that has been typed could not be saved.
    bool savePendingNote();
    /// A note that has been typed on the current step and not yet saved.
    bool hasUnsavedNote() const { return !note.isEmpty() && note != m_progress.note(stepId()); }

    /// Reads the pictures of all steps at once, so that changing step never goes back to the archive.
    Task<> loadPreviews();
    /// Empty until it has been read.
    QByteArray preview(const QString& path) const { return m_previews.value(path); }
    /// Why the pictures could not be read from the archive; empty when they could, or are being read.
    const QString& previewsFailure() const { return m_previewsFailure; }
    Task<> openAttachment(QString path);

    const QList<ComparedPart>& parts() const { return m_parts; }
    /// Empty before the first comparison.
    const QString& stockLabel() const { return m_stockLabel; }
    std::shared_ptr<StockPhotos> photos() const { return m_photos; }
    Task<> loadInventory();
    /// Compares again if the last comparison was made with the offline copy for want of the server.
    Task<> reloadInventoryFromServer();

private:
    QString stepId() const { return m_steps.value(m_stepIndex).id(); }
    bool write(const KitProgress& progress, const QString& failurePrefix);

    TaskOwner& m_owner;
    BusyFlag& m_busy;
    const AppSettings m_settings;
    const BuildingProjectsStore m_store;
    const BuildingKit m_kit;
    const QList<BuildStep> m_steps;

    KitProgress m_progress;
    qsizetype m_stepIndex = 0;
    QHash<QString, QByteArray> m_previews;
    QString m_previewsFailure;

    QList<ComparedPart> m_parts;
    QString m_stockLabel;
    bool m_comparedWithCopy = false;
    std::shared_ptr<StockPhotos> m_photos;
};

} // namespace dizur
