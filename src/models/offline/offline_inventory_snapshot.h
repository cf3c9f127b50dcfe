#pragma once

#include "core/timestamp.h"
#include "models/offline/queued_change.h"
#include "models/stock/ai_value.h"
#include "models/stock/library_reference.h"
#include "models/stock/location.h"
#include "models/stock/stock_lot.h"
#include "models/stock/stock_section.h"

#include <map>
#include <set>

namespace dizur {

/// Iterates in section order.
using StockSections = std::set<StockSection>;

StockSections allStockSections();
/// Keys that name no section are dropped.
StockSections sectionsFromKeys(const QStringList& keys);
/// Sorted alphabetically, as they are stored.
QStringList sortedSectionKeys(const StockSections& sections);

/// The counts of the last datasheet check.
struct DatasheetTally {
    qint64 checkedLots = 0;
    qint64 serverDocuments = 0;
    qint64 downloaded = 0;
    qint64 reused = 0;
    qint64 failed = 0;
    qint64 linkOnly = 0;

    Json toJson(Timestamp checkedAt) const;
    static DatasheetTally fromJson(const Json& status);
};

/// The state of one library document of a lot at the last datasheet check.
class DatasheetDetail : public Record {
public:
    using Record::Record;
    /// `document` is the server's status entry; `sha256` names the stored file.
    DatasheetDetail(const Json& identity, const Json& document, std::optional<QString> sha256, Timestamp checkedAt);

    const Json& identity() const { return m_json["identity"]; }
    QString url() const { return m_json["url"].text(); }
    QString state() const { return m_json["state"].text(); }
    bool isPrimary() const { return m_json["primary"].isTrue(); }
    QString sha256() const { return m_json["sha256"].optString().value_or(QString()); }
    QString checkedAt() const { return m_json["checked_at"].text(); }

    /// Whether this computer holds a verified copy. Not stored: the offline browser finds it out.
    bool isLocallyVerified() const { return m_json["local_verified"].isTrue(); }
    [[nodiscard]] DatasheetDetail withLocallyVerified(bool verified) const
    {
        return DatasheetDetail(m_json.with("local_verified", verified));
    }
};

/// Whether a library identity names exactly this lot of this owner, as the lot is now.
bool identityNamesLot(const Json& identity, Id ownerId, const StockLot& lot);

/// The read-only copy of an account's stock. A member that is missing or has the wrong type reads as empty.
class OfflineInventorySnapshot : public Record {
public:
    using Record::Record;

    struct Contents {
        QString scope;
        Timestamp syncedAt;
        /// Of the reach, what the numbers of the bookings tell.
        std::optional<qint64> lastWithdrawal;
        std::optional<qint64> lastDeposit;
        std::map<StockSection, JsonList> rows;
        StockSections downloadedSections;
        QList<Location> locations;
        Json images;
        Json imageMetadata;
        Json pdfStatus;
        QList<DatasheetDetail> pdfDetails;
        QList<AiValue> aiValues;
        QList<LibraryReference> libraryReferences;
        QStringList warnings;
        qint64 warningCount = 0;
    };
    static OfflineInventorySnapshot of(const Contents& contents);
    /// Everything but the scope, the time and the reach, as the start of the next copy.
    Contents contents() const;

    /// Whether the copy has the known format and was made for this account scope.
    bool belongsTo(const QString& scope) const;

    std::optional<Timestamp> syncedAt() const;
    /// Which queued changes the copy holds.
    CopyReach reach() const;
    JsonList rows(StockSection section) const;
    QList<Location> locations() const;
    /// The sections that have ever been fetched into this copy.
    StockSections downloadedSections() const;
    QList<AiValue> aiValues() const;
    QList<LibraryReference> libraryReferences() const;

    /// "tools:3": the key of an item in rawImages(). With ":" and an image id it is a key in rawImageMetadata().
    static QString itemKey(StockSection section, Id itemId);
    QList<Id> imageIds(StockSection section, Id itemId) const;
    Json rawImages() const;
    Json rawImageMetadata() const;

    /// Empty until a datasheet check has run; see DatasheetTally.
    Json pdfStatus() const;
    QList<DatasheetDetail> pdfDetails() const;

    /// The first of the last image download's warnings.
    QStringList warnings() const;
    qint64 warningCount() const;
};

} // namespace dizur
