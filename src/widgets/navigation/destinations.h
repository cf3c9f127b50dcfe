#pragma once

#include "models/offline/offline_component_detail_data.h"
#include "models/stock/inventory_full_archive_result.h"
#include "platform/service.h"
#include "services/account/app_settings.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// The screens that one feature opens in another. Records travel as Json.
namespace to {

struct Lot {
    Json lot;
    std::optional<OfflineComponentDetailData> offline;
};

/// `section` is "tools", "consumables" or "materials".
struct Register {
    QString section;
    QString query;
};

/// Answers whether all of its rows were saved.
struct BulkIntake {};

struct IdentityReview {};

struct Duplicates {};

/// These two answer whether a change was sent.
struct IdentityCorrection {
    Id lotId;
    Id componentId;
};
struct IdentityHistory {
    Id lotId;
    Id componentId;
};

struct Datasheets {
    Id lotId;
    QString name;
    QString datasheetUrl;
};

struct CombinedImport {};

/// Writes the complete stock archive into a folder that the user picks. Shows nothing itself: it throws its failure,
/// and calls `onSaved` unless the user cancels.
struct ArchiveExport {
    bool includePrivate = false;
    std::function<void(const InventoryFullArchiveResult&)> onSaved;
};

struct Project {
    Json project;
};

struct Bom {
    std::optional<Id> projectId;
};

struct ThreeDProject {
    Id projectId;
};

/// Saves the offline copy of the stock as a file, and tells where unless the user cancels.
struct OfflineExport {
    std::function<void(const QString& path)> onSaved;
};

struct OfflineStorage {};

struct VideoStorage {};

} // namespace to

using Destination = std::variant<to::Lot, to::Register, to::BulkIntake, to::IdentityReview, to::Duplicates,
    to::IdentityCorrection, to::IdentityHistory, to::Datasheets, to::CombinedImport, to::ArchiveExport, to::Project,
    to::Bom, to::ThreeDProject, to::OfflineExport, to::OfflineStorage, to::VideoStorage>;

/// The parts of one feature that another shows within its own screen.
namespace part {

/// Neither syncs while the project is shown `offline`.
struct PcbWorkspace {
    Json project;
    bool offline = false;
};
struct DiagnosticWorkspace {
    Json project;
    bool offline = false;
};

/// The offline stock browser, on its overview.
struct OfflineStock {
    QString query;
    Action onRetryOnline;
};

} // namespace part

using Embedded = std::variant<part::PcbWorkspace, part::DiagnosticWorkspace, part::OfflineStock>;

/// Lets features reach one another without knowing one another. The shell implements it.
class Destinations : public Service<Destinations> {
public:
    /// There is none but the shell's: this throws.
    static Destinations& system();

    virtual Task<bool> open(Surface& opener, AppSettings settings, Destination destination) = 0;
    virtual View embed(const AppSettings& settings, const Embedded& part) = 0;
};

/// Resumes when the screen has closed: `co_await go(*this, m_settings, to::Lot{lot});`
Task<bool> go(Surface& opener, const AppSettings& settings, Destination destination);

} // namespace dizur
