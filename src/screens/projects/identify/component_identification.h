#pragma once

#include "models/projects/component_review.h"
#include "screens/projects/project_workspace.h"

namespace dizur {

/// From photos of an unknown component, by way of the AI's proposal, to a finding in the journal. Stock is not touched.
class ComponentIdentification {
public:
    static constexpr int maxPhotos = 6;

    explicit ComponentIdentification(ProjectWorkspace& workspace) : m_workspace(workspace) {}

    const QStringList& photos() const { return m_photos; }
    const QString& error() const { return m_error; }
    bool hasProposal() const { return !review.proposal.isNull(); }
    QString summary() const { return review.summary(m_photos.size()); }
    bool isAnalyzing() const { return bool(m_analyzing); }
    bool isSaving() const { return bool(m_saving); }
    bool isIdle() const { return !m_analyzing && !m_saving && m_workspace.isOnline(); }
    /// Photos chosen, and what the AI or the user made of them, until they are in the journal.
    bool hasUnsavedInput() const { return !m_photos.isEmpty() || review.isCorrected(); }

    /// New photos take away the proposal that was made without them.
    Task<> takePhotos();
    Task<> pickPhoto();
    void clear();

    Task<> analyze();
    Task<> saveToJournal();

    ComponentReview review;

private:
    void addPhotos(const QStringList& paths);
    void clearProposal();

    ProjectWorkspace& m_workspace;
    QStringList m_photos;
    QString m_error;
    BusyFlag m_analyzing;
    BusyFlag m_saving;
};

} // namespace dizur
