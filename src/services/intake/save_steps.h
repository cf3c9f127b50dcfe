/*
 * Carries what one save operation needs, the journal store, the server address and the caller's
 * check, into the steps that prepare, resume and close a batch. The steps take the session by
 * value, so a suspended step works on its own copy. Requests and image targets are built from
 * journal rows together with the store's owner, and ReceiptComparison reads the server's reply
 * about them.
 */
#pragma once

#include "services/api/receipts_api.h"
#include "services/intake/online_inventory_journal.h"

// The steps behind OnlineInventoryJournal.

namespace dizur {

/// The journal, the server and the caller's check, for the length of one operation.
struct SaveSession {
    SaveJournalStore store;
    QString baseUrl;
    SaveCheck check;

    Id ownerId() const { return store.ownerId(); }
    ReceiptsApi server() const { return ReceiptsApi(baseUrl); }
    // An empty check means that there is nothing to ask, so callers can await this without testing
    // for it.
    Task<> checkMayGoOn() const { return check ? check() : ready(); }

    // Only baseUrl is normalized here. The store's address is compared as it stands, so it must
    // already be in normalized form to match.
    bool hasOwnServer() const { return OnlineInventoryJournal::normalizeServer(baseUrl) == store.serverUrl(); }
    void requireOwnServer() const
    {
        if (!hasOwnServer())
            throw Error::state(u"Sparjournalen tillhör en annan server."_s);
    }

    JournaledRequest requestOf(const SaveJournalRow& row) const
    {
        return {row.operation(), ownerId(), row.targetId(), row.payloadText()};
    }
    // The receipt id is taken from the receipt kept in the row, so the row must have one before a
    // target is built.
    ImageTarget targetOf(
        const SaveJournalRow& row, qint64 position, const QString& parentSha256, const FrozenImage& image) const
    {
        return {ownerId(), row.requestId(), position, row.receipt()["id"].asInt(), parentSha256, image.sha256,
            image.bytes.size()};
    }
};

/// The server's answer to whether it holds a receipt for a request or an image.
class ReceiptComparison : public Record {
public:
    using Record::Record;

    QString epoch() const { return m_json["server_epoch"].text(); }
    bool matches() const { return m_json["status"].text() == receipt_status::matches; }
    bool isMissing() const { return m_json["status"].text() == receipt_status::missing; }
    // A matching receipt is not enough: the server must also say that the image is there.
    bool holdsImage() const { return matches() && m_json["image_available"].isTrue(); }
    QString requestSha256() const { return m_json["request_sha256"].text(); }
    const Json& receipt() const { return m_json["receipt"]; }
};

inline Error missingEpochError()
{
    return Error::state(u"Ursprunglig servergeneration saknas. Endast granskning."_s);
}

Task<QString> prepareBatch(SaveSession session, QList<InventorySaveIntent> intents);
Task<> resumeBatch(SaveSession session, QString batchId);
Task<> closeBatch(SaveSession session, QString batchId);

} // namespace dizur
