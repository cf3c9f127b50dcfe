#pragma once

#include "core/task_owner.h"
#include "models/offline/offline_component_detail_data.h"
#include "models/stock/deep_identification.h"
#include "models/stock/stock_lot.h"
#include "services/account/app_settings.h"

namespace dizur {

class Location;

/// One lot as its own page knows it, and every change that the page makes to it. A change holds busy(), and on success
/// replaces the lot with what was stored. Failures are thrown.
class LotModel {
public:
    LotModel(TaskOwner& owner, AppSettings settings, StockLot lot, std::optional<OfflineComponentDetailData> offline);

    const AppSettings& settings() const { return m_settings; }
    const StockLot& lot() const { return m_lot; }
    /// When set, the page is a read-only view of the offline copy.
    const std::optional<OfflineComponentDetailData>& offline() const { return m_offline; }
    BusyFlag& busy() { return m_busy; }

    bool isOnServer() const { return m_settings.isServer() && !m_offline; }
    bool isSignedIn() const { return isOnServer() && m_settings.userId; }
    bool canCorrectIdentity() const { return isSignedIn() && m_lot["component_id"].isInt(); }

    /// Offline, the preliminary one.
    qint64 quantity() const { return m_offline ? m_offline->quantity : m_lot.quantity(); }

    const QList<Id>& imageIds() const { return m_imageIds; }
    const BusyFlag& loadingImages() const { return m_loadingImages; }
    /// Why the last read of the picture list failed; empty once one has succeeded.
    const QString& imagesFailure() const { return m_imagesFailure; }
    /// No read of the picture list has succeeded yet, and one failed.
    bool imagesUnread() const { return !m_imagesRead && !m_imagesFailure.isEmpty(); }

    /// Shows the task's failure in a snack bar.
    Task<> report(Task<> task);

    /// Throws when the list cannot be read, and keeps the list read before.
    Task<> loadImages();
    Task<> addImage(QString path);

    /// Unlike the rest, these two show a failed booking themselves.
    Task<> adjustQuantity(qint64 delta);
    /// Books what brings the lot, as stored at this moment, to `quantity`.
    Task<> setQuantity(qint64 quantity);
    /// A removal whose outcome is unknown reads the lot again: see isGone().
    Task<> remove();
    /// Whether the lot was found missing when it was read after a removal.
    bool isGone() const { return m_gone; }

    /// None when they cannot be read.
    Task<QList<Location>> locations();
    /// The lots that an edit of `opened` changes together, which the user must confirm; nothing when the lot stands
    /// alone. Throws when the record does not name them all.
    std::optional<QList<Id>> sharedLotIds(const StockLot& opened) const;
    /// `opened` is the lot as the edit form opened, and the form hands in that same copy each time it is pressed,
    /// whatever the page has read since: the server refuses the change unless the lot is still as it was then. The
    /// local file has no such check: there the lot is read just before it is written, and what the user changed from
    /// `shown` is laid over it, so that what another Dizur changed in the fields left alone stays.
    Task<> save(
        StockLot opened, LotFields fields, LotFields shown, std::optional<QList<Id>> confirmedSharedLotIds = {});

    /// The budget and the analysis of one deep identification are asked for under the same id. A press after an
    /// analysis whose answer was lost asks for that one again, unless its web choice is changed.
    QString nextAnalysisId() const;
    bool nextAllowsWeb() const { return m_unclearAnalysis ? m_unclearAnalysis->allowWeb : true; }
    /// The most that it may cost, in kronor; the usual figure when the server's cannot be read, and why.
    struct Reserve {
        double sek = 0;
        QString unread;
    };
    Task<Reserve> analysisReserve(QString analysisId);
    /// An analysis whose outcome is unknown may have been carried out and paid for, and says so.
    Task<DeepIdentification> analyse(QString analysisId, bool allowWeb);
    /// Says how it went, unless it throws.
    Task<> accept(DeepIdentification result);

private:
    Task<> book(qint64 delta);
    Task<> replaceLot(Task<StockLot> change);
    /// Keeps the lot as it was when it cannot be read.
    Task<> reload();
    Task<> readAfterRemoval();

    TaskOwner& m_owner;
    AppSettings m_settings;
    StockLot m_lot;
    std::optional<OfflineComponentDetailData> m_offline;
    BusyFlag m_busy;
    QList<Id> m_imageIds;
    bool m_imagesRead = false;
    QString m_imagesFailure;
    BusyFlag m_loadingImages;
    Generation m_imageLoads;
    bool m_gone = false;
    struct Analysis {
        QString id;
        bool allowWeb = true;
    };
    std::optional<Analysis> m_unclearAnalysis;
};

} // namespace dizur
