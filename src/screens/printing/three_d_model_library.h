#pragma once

#include "screens/printing/three_d_project_model.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// The state of the model library, and what the user can do in it.
class ThreeDModelLibrary {
public:
    ThreeDModelLibrary(Surface& page, AppSettings settings) : m_page(page), m_settings(std::move(settings)) {}

    ApiService api() const { return ApiService(m_settings); }
    const BusyFlag& loading() const { return m_loading; }
    const QString& error() const { return m_error; }
    const QList<ThreeDLibraryHit>& hits() const;

    /// Does nothing in local mode. Of overlapping loads, the newest decides.
    Task<> load();
    Task<> download(ThreeDFile file);
    /// Lists a revision's files of one format, to fetch one or make it the primary.
    Task<> chooseFile(ThreeDRevision revision, PrintFormat format);
    Task<> chooseThumbnail(ThreeDPart part);
    Task<> openProject(Id project, ThreeDFocus focus = {});

    QString search;
    std::set<Id> shownProjects; ///< whose cards have been built, and so have got their first state
    std::set<Id> openProjects;
    std::set<Id> openParts;
    std::set<Id> openRevisionLists; ///< by part

private:
    Task<> makePrimary(ThreeDRevision revision, PrintFormat format, ThreeDFile file);

    Surface& m_page;
    AppSettings m_settings;
    ThreeDModelIndex m_library;
    int m_edition = 0; ///< changes with the library
    BusyFlag m_loading;
    Generation m_loads;
    QString m_error;
    Memo<std::pair<int, QString>, QList<ThreeDLibraryHit>> m_hits;
};

} // namespace dizur
