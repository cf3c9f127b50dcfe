#pragma once

#include "core/task.h"
#include "models/stock/stock_lot.h"
#include "services/account/app_settings.h"

#include <QHash>

/// What the comparison of a kit with the stock reads. It changes nothing.
namespace dizur {

struct LabelledStock {
    QList<StockLot> lots;
    /// Tells the user where the lots came from, and for the offline copy why the server's stock was not used.
    QString label;
    /// The offline copy stands in for the server's stock, which is worth reading again once the server is back.
    bool isCopy = false;
};

/// The current stock, or the offline copy when the server does not give it. Fails, with the server's reason, when
/// there is no copy either.
Task<LabelledStock> loadStockToCompare(AppSettings settings);

/// The pictures of the lots in one comparison. Each thumbnail is asked for once, whatever the outcome, and one that
/// could not be fetched once more after the server has returned (serverReturns()). It must outlive its tasks.
class StockPhotos {
public:
    explicit StockPhotos(AppSettings settings);

    /// Names the lot's thumbnail among all pictures. Empty for a lot without an id.
    QString keyOf(const StockLot& lot) const;
    /// Fails when there is none, as always in local mode, and with the reason when it could not be fetched.
    Task<QByteArray> thumbnail(StockLot lot);
    bool hasThumbnail(const StockLot& lot) const;
    /// For a lot that has a thumbnail, which stands in when the picture cannot be fetched; then `failure` says why.
    Task<QByteArray> fullImage(StockLot lot, QString* failure) const;

private:
    struct Photo {
        Id imageId = 0;
        QByteArray thumbnail;
    };

    Task<Photo> readStockPhoto(StockLot lot) const;

    AppSettings m_settings;
    QString m_name;
    QHash<Id, Completer<>> m_loads;
    QHash<Id, Photo> m_photos;
    /// Why a thumbnail could not be fetched, and the count of the server's returns then.
    QHash<Id, std::pair<Error, int>> m_failures;
};

} // namespace dizur
