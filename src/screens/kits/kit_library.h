#pragma once

#include "screens/kits/open_kit.h"

#include <QSet>

namespace dizur {

/// The kits on this computer and on the server, and which of them is selected.
/// One long action runs at a time, and each tells the user how it went.
class KitLibrary {
public:
    KitLibrary(TaskOwner& owner, const AppSettings& settings);

    bool isServer() const { return m_settings.isServer(); }
    bool isLoading() const { return m_loading; }
    const BusyFlag& busy() const { return m_busy; }
    const QString& error() const { return m_error; }
    const QList<BuildingKit>& kits() const { return m_kits; }
    const QList<ServerKit>& serverKits() const { return m_serverKits; }
    /// Changes whenever either list does.
    int edition() const { return m_edition; }
    const QString& serverError() const { return m_serverError; }
    /// Names the stored kits that failed their check, or is empty.
    QString damagedLine() const;
    bool isDownloaded(const ServerKit& kit) const;
    /// Null when there is none.
    std::shared_ptr<OpenKit> selected() const { return m_selected; }

    /// Selects the kit with this id, or else the one selected so far, or else the first.
    Task<> refresh(std::optional<QString> selectHash = {});
    /// The selection stays when a typed note cannot be saved, or the new kit's progress cannot be read.
    void selectKit(const std::optional<BuildingKit>& kit);

    Task<> importKit();
    Task<> downloadKit(ServerKit kit);
    Task<> verifyServerKit(ServerKit kit);
    Task<> shareKit(BuildingKit kit);
    Task<> verifyOfflineKit(BuildingKit kit);
    /// After the server's kits could not be read, reads them again; and the open kit's comparison, if it was made
    /// with the offline copy.
    Task<> retryServer();

private:
    /// `work` gives the message of its success.
    Task<> perform(QString failurePrefix, std::function<Task<QString>()> work);
    Task<QString> importFile(QString path);
    Task<QString> download(QString id);
    Task<QString> checkServerCopy(QString id);
    Task<QString> upload(BuildingKit kit);
    Task<QString> checkLocalCopy(BuildingKit kit);
    /// An archive longer than `atMost` comes cut past it, unchecked, for the caller to refuse by its size.
    Task<QByteArray> fetchArchive(QString id, QString mismatch, std::optional<qint64> atMost = std::nullopt) const;
    Task<> loadServerKits();

    TaskOwner& m_owner;
    const AppSettings m_settings;
    const BuildingProjectsStore m_store;

    QList<BuildingKit> m_kits;
    /// The list that m_kits replaced last, which the screen's rows may still hold: freed on a worker once the next
    /// refresh replaces m_kits, since the manifests of many kits would hold up the window as they are freed.
    QList<BuildingKit> m_replacedKits;
    QSet<QString> m_localIds; ///< of m_kits
    QList<ServerKit> m_serverKits;
    QHash<QString, QString> m_serverTitles; ///< by id, the first of each in m_serverKits
    int m_edition = 0;
    std::shared_ptr<OpenKit> m_selected;
    bool m_loading = true;
    BusyFlag m_busy;
    Generation m_refreshes;
    Generation m_serverLoads;
    QString m_error;
    QString m_serverError;
    QStringList m_damaged;
};

} // namespace dizur
