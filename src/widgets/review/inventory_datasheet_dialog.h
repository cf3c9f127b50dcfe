#pragma once

#include "services/api/stock_api.h"
#include "widgets/kit/dialog.h"

namespace dizur {

class ApiService;

/// The PDFs that the server keeps for one lot, and their copies on this computer. Nothing from the server is opened or
/// kept unless it has the digest that the server listed.
class InventoryDatasheetDialog : public Dialog {
public:
    InventoryDatasheetDialog(const ApiService& api, Id ownerId, Id lotId, const QString& name, QString link);

protected:
    Task<> start() override { return refresh(); }

private:
    struct Entry : Record {
        using Record::Record;

        std::optional<Id> id() const { return m_json["id"].optTruncated(); }
        QString digest() const { return m_json["sha256"].text(); }
        QString size() const { return m_json["size_bytes"].text(u"?"_s); }
        QString source() const { return m_json["source_url"].text(); }
    };
    using Operation = Task<> (InventoryDatasheetDialog::*)(Entry);

    View entryCard(const Entry& entry);
    View offlineFiles();
    bool hasCopy(const Entry& entry) const;
    void openFile(const QString& path);

    Task<> refresh();
    Task<> fetch();
    Task<> action(Operation operation, Entry entry);
    Task<> openFromServer(Entry entry);
    Task<> keepOffline(Entry entry);
    Task<> openOffline(Entry entry);
    /// A PDF longer than `atMost` comes cut past it, unchecked, for the caller to refuse by its size.
    Task<QByteArray> download(Entry entry, std::optional<qint64> atMost = std::nullopt);

    StockApi m_api;
    Id m_ownerId;
    Id m_lotId;
    QString m_link;
    BusyFlag m_busy;
    Generation m_refreshes;
    bool m_online = false;
    /// Says what the last open, store or fetch met, until the next one starts; a refresh leaves it.
    Refusal m_message;
    /// What the last refresh found amiss in the copies or the list, until the next one.
    Refusal m_listNotice;
    QList<Entry> m_entries;
    QStringList m_files;
};

} // namespace dizur
