#pragma once

#include "services/api/api_service.h"
#include "services/intake/online_inventory_journal.h"
#include "support/sandbox.h"
#include "support/stand_in_server.h"

namespace dizur {

/// Workshop 7 on a server whose record of receipts a test can read and tamper with.
struct JournaledAccount {
    JournaledAccount();

    OnlineInventoryJournal journal() const { return OnlineInventoryJournal::open(settings); }
    /// A new lot, with an image file for each of `images`.
    InventorySaveIntent newLot(const QString& name, const QByteArrayList& images = {}) const;

    static inline const QString createRoute = "POST /api/workshops/7/inventory/receipt-v2/create";
    static inline const QString uploadRoute = "POST /api/workshops/7/inventory/image-receipt-v1/*/*";

    Sandbox sandbox;
    StandInServer server;
    ApiService api{server.url()};
    AppSettings settings;

    QString epoch = "1-" + QString(32, 'a');
    /// By request id, and by request id and position.
    QMap<QString, Json> receipts;
    QMap<QString, Json> imageReceipts;
    QMap<QString, QByteArray> bodies;
    QByteArrayList uploads;
};

} // namespace dizur
