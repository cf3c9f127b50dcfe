#pragma once

#include "models/review/audit_overview.h"
#include "screens/review/identity_operations.h"
#include "widgets/kit/page.h"
#include "widgets/kit/picture.h"

namespace dizur {

/// Works through the file of a read-only audit: shows what the server now says of each lot, and opens the correction
/// of those that still need one.
class InventoryIdentityReviewScreen : public Page {
public:
    explicit InventoryIdentityReviewScreen(const AppSettings& settings);

protected:
    Task<bool> mayClose() override { return ready(!m_busy); }

private:
    View header();
    View progressCard();
    View rowCard(const AuditRow& row, const AuditStatus& status);

    AuditStatus statusOf(const AuditRow& row) const { return AuditStatus(m_statuses.value(row.lotId())); }
    QString summary() const;
    QList<Option<std::optional<QString>>> locationOptions() const;
    const QList<AuditOverview::Entry>& listedRows() const;
    PictureSource thumbnailOf(Id lotId, std::optional<Id> imageId);
    Task<QByteArray> loadThumbnail(Id lotId, Id imageId);

    void setStatuses(QHash<Id, Json> statuses);
    Task<> pick();
    Task<> readFrom(QString path);
    Task<> refreshStatuses();
    Task<> openRow(AuditRow row);

    Id m_ownerId;
    AuditGuard m_guard;
    QList<AuditRow> m_rows;
    QHash<Id, Json> m_statuses; ///< empty until verified
    AuditOverview m_overview;   ///< of the rows and statuses above
    int m_reading = 0;          ///< changes with the overview
    QString m_readingKey;       ///< names this reading of the statuses in the picture cache
    QHash<std::pair<Id, Id>, Completer<QByteArray>> m_thumbnails;
    BusyFlag m_busy;
    QString m_error;
    QString m_statusFilter = u"all"_s;
    std::optional<QString> m_locationFilter;
    Memo<std::tuple<int, QString, std::optional<QString>>, QList<AuditOverview::Entry>> m_listed;
};

} // namespace dizur
