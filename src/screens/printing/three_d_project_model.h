#pragma once

#include "core/task_owner.h"
#include "models/printing/three_d_index.h"
#include "services/api/api_service.h"
#include "widgets/kit/value.h"

#include <map>
#include <set>

namespace dizur {

enum class ThreeDSection { Journal, Prints, Parts, Gallery, FinalResults };

/// Where a project opens.
struct ThreeDFocus {
    std::optional<Id> partId;
    std::optional<Id> revisionId;
};

/// An item of the section that is shown, if that is one of the three whose lists can be long.
using ThreeDRow = std::variant<ThreeDEvent, ThreeDPlacedPrint, ThreeDPhoto>;

/// An open 3D project: what was last loaded, and how the user looks at it. The latter survives every reload.
class ThreeDProjectModel {
public:
    static constexpr qsizetype galleryPage = 36;

    struct Filters {
        QString journalSearch;
        std::optional<ThreeDEvent::Type> eventType;
        std::optional<Id> printedPart;
        std::optional<bool> booked;
        QString gallerySearch;
        bool oldestFirst = false;
        qsizetype photosShown = galleryPage;

        bool operator==(const Filters&) const = default;
    };

    /// The cards that are open.
    struct Expanded {
        std::set<Id> parts;
        std::set<Id> revisions;
        std::set<std::pair<Id, ThreeDFileGroup>> fileGroups; ///< by revision
        std::set<Id> ledgers;                                ///< by print
    };

    ThreeDProjectModel(TaskOwner& owner, AppSettings settings, Id projectId, ThreeDFocus focus);

    const AppSettings& settings() const { return m_settings; }
    ApiService api() const { return ApiService(m_settings); }
    PrintingApi printing() const { return api().printing(); }
    Id projectId() const { return m_projectId; }

    /// Never fails: the record stays as it was, and error() says why.
    Task<> load();
    /// Reloads after a change, and then says what was done.
    Task<> reloadAndSay(QString message);
    const BusyFlag& loading() const { return m_loading; }
    const QString& error() const { return m_error; }
    bool hasRecord() const { return m_shownLoad > 0; }

    const ThreeDIndex& index() const { return m_index; }
    const QList<RegisterItem>& filaments() const { return m_filaments; }
    const QList<Project>& linkableProjects() const { return m_linkable; }
    /// Why the filaments, or the projects to link to, could not be read; empty when they were.
    const QString& filamentsFailure() const { return m_filamentsFailure; }
    const QString& linkableFailure() const { return m_linkableFailure; }
    /// Whether a part of what is shown could not be read, and a reload may bring it.
    bool lacksSomething() const
    {
        return !m_error.isEmpty() || !m_filamentsFailure.isEmpty() || !m_linkableFailure.isEmpty();
    }

    /// Switches to the parts, with that revision alone open.
    void openRevision(const ThreeDOrigin& origin);
    bool wasOpenedAtPart() const { return m_openedAtPart; }
    std::optional<Id> focusRevision() const { return m_focusRevision; }
    /// Grows each time that the focus revision should be brought into sight.
    int revealCount() const { return m_revealCount; }
    /// What the quick actions work on: the selected revision if it still exists, else the first.
    std::optional<Id> activeRevision() const;
    void selectRevision(std::optional<Id> revision) { m_selectedRevision = revision; }

    /// What passes the filters of the section that is shown.
    const QList<ThreeDRow>& rows() const { return selection().rows; }
    /// The photos that pass, but lie beyond the pages shown.
    qsizetype hiddenPhotos() const { return selection().hiddenPhotos; }

    ThreeDSection section = ThreeDSection::Journal;
    Filters filters;
    Expanded expanded;
    /// Held while a print is booked or linked, since its card offers the same again until the reload.
    BusyFlag changingPrint;
    /// The idempotency key of a booking whose outcome is unknown, by print and by whether it was a correction: the
    /// next booking of the same kind for that print sends it again, so that the server can recognise the first.
    std::map<std::pair<Id, bool>, QString> unclearBookings;

private:
    struct Selection {
        QList<ThreeDRow> rows;
        qsizetype hiddenPhotos = 0;
    };

    Task<> fetch(int ticket);
    void focusOn(ThreeDFocus focus);
    const Selection& selection() const;
    Selection selectEvents() const;
    Selection selectPrints() const;
    Selection selectPhotos() const;

    TaskOwner& m_owner;
    AppSettings m_settings;
    Id m_projectId;
    bool m_openedAtPart;

    BusyFlag m_loading;
    Generation m_loads;
    int m_shownLoad = 0;
    QString m_error;
    ThreeDIndex m_index;
    QList<RegisterItem> m_filaments;
    QList<Project> m_linkable;
    QString m_filamentsFailure;
    QString m_linkableFailure;

    std::optional<Id> m_focusRevision;
    std::optional<Id> m_selectedRevision;
    int m_revealCount = 0;
    Memo<std::tuple<int, ThreeDSection, Filters>, Selection> m_selection;
    Memo<std::pair<int, bool>, QList<ThreeDPhoto>> m_orderedPhotos;
};

} // namespace dizur
