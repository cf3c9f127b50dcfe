/*
 * Keeps the kits stored on this computer beside the server's list, and runs the actions that
 * import, download, share or check one. Those actions go through perform(), which holds the busy
 * flag and turns the outcome into one message. An import or a download ends in refresh(), which
 * replaces the local list, settles the selection and then reads the server's list. Both loads take
 * a ticket before they wait, so that a result overtaken by a newer load is dropped instead of
 * shown.
 */
#include "screens/kits/kit_library.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/sha256.h"
#include "core/text.h"
#include "models/kits/kit_archive.h"
#include "platform/pickers.h"
#include "services/api/api_service.h"
#include "widgets/kit/unclear_write.h"

namespace dizur {
namespace {

std::optional<BuildingKit> kitWithId(const QList<BuildingKit>& kits, const QString& id)
{
    return firstWhere(kits, [&](const BuildingKit& kit) { return kit.id == id; });
}

/// The server's library as the screen reads it. Made on a worker, since a library may be long.
struct ServerLibrary {
    explicit ServerLibrary(const JsonList& rows) : kits(records<ServerKit>(rows))
    {
        for (const ServerKit& kit : kits) {
            if (const QString id = kit.id(); !titles.contains(id))
                titles.insert(id, kit.title());
        }
    }

    QList<ServerKit> kits;
    QHash<QString, QString> titles;
};

/// The server names a kit by the SHA-256 of what it stored, so another name is no receipt of this one.
Task<> sendKit(AppSettings settings, QByteArray archive, QString id)
{
    // The parameters are taken by value, so the coroutine's frame owns them for as long as the
    // upload waits.
    const ServerKit stored(co_await ApiService(settings).kits().uploadBuildingKit(archive));
    if (stored.id() != id)
        throw Error::unclearReceipt(u"Servern returnerade fel kontrollsumma."_s);
}

} // namespace

KitLibrary::KitLibrary(TaskOwner& owner, const AppSettings& settings)
    : m_owner(owner), m_settings(settings), m_store(settings)
{
}

bool KitLibrary::isDownloaded(const ServerKit& kit) const
{
    return m_localIds.contains(kit.id());
}

QString KitLibrary::damagedLine() const
{
    if (m_damaged.isEmpty())
        return {};
    const QStringList names = mapped(m_damaged, [this](const QString& id) {
        // A kit that the server does not list has no title here, so the first 12 characters of its
        // id stand in for one.
        const auto listed = m_serverTitles.constFind(id);
        return listed != m_serverTitles.cend() ? *listed : u"byggsats "_s + id.left(12);
    });
    const QString again = isServer() ? u"Ladda ned igen från servern, eller importera .tryvobygg-filen igen"_s
                                     : u"Importera .tryvobygg-filen igen"_s;
    const QString damaged = names.size() == 1 ? u"Den sparade kopian av "_s + names.first() + u" är skadad"_s
                                              : u"De sparade kopiorna av "_s + names.join(u", "_s) + u" är skadade"_s;
    return damaged + u" och visas inte. "_s + again + u"; byggframstegen finns kvar."_s;
}

Task<> KitLibrary::refresh(std::optional<QString> selectHash)
{
    // The ticket is drawn before the first wait; a refresh started meanwhile draws a later one and
    // makes this one stale.
    const int ticket = m_refreshes.next();
    m_loading = true;
    m_error.clear();
    StoredKits stored;
    // The failure is kept and not handled in the catch, so that a stale refresh neither reports
    // its error nor touches the state.
    std::optional<QString> failure;
    try {
        stored = co_await m_store.listWithDamage();
    } catch (const Error& error) {
        failure = error.message();
    }
    // An overtaken refresh leaves m_loading set, since the newer one is still to clear it.
    if (!m_owner.isShown() || !m_refreshes.isCurrent(ticket))
        co_return;
    m_loading = false;
    if (failure) {
        // The former list and selection stay on a failure, and the server's list is not read.
        m_error = u"Kunde inte öppna biblioteket: "_s + *failure;
        co_return;
    }

    const QList<BuildingKit>& kits = stored.kits;
    // The inner exchange puts the new list in place and hands out the former one; the outer one
    // keeps that and hands out the one before it. If A, B and C are loaded in turn, the third
    // refresh leaves C in m_kits and B in m_replacedKits, and frees A.
    destroyInBackground(std::exchange(m_replacedKits, std::exchange(m_kits, kits)));
    const QStringList ids = mapped(kits, &BuildingKit::id);
    m_localIds = QSet<QString>(ids.cbegin(), ids.cend());
    ++m_edition;
    m_damaged = stored.damaged;
    const auto wanted = kitWithId(kits, selectHash.value_or(m_selected ? m_selected->kit().id : QString()));
    // With no match the first kit is taken; in an empty library `wanted` is empty too, which makes
    // selectKit() clear the selection. A kit that was already selected is opened anew, so its
    // guide starts at the first step again.
    selectKit(wanted || kits.isEmpty() ? wanted : kits.first());
    co_await loadServerKits();
}

void KitLibrary::selectKit(const std::optional<BuildingKit>& kit)
{
    // The typed note lives in the open kit, so it must be saved before that kit is replaced or let
    // go.
    if (m_selected && !m_selected->savePendingNote())
        return;
    if (!kit)
        return m_selected.reset();
    try {
        // The constructor reads the kit's progress and may throw. The assignment then never
        // happens, and the former selection stands.
        m_selected = std::make_shared<OpenKit>(m_owner, m_settings, *kit, m_busy);
        m_owner.run(m_selected->loadPreviews());
    } catch (const Error& error) {
        m_owner.showMessage(u"Kunde inte öppna byggframsteg: "_s + error.message());
    }
}

Task<> KitLibrary::importKit()
{
    // The flag is only tested here, not held while the file picker is open. perform() tests it
    // again, in case another action began in the meantime.
    if (m_busy)
        co_return;
    const QString stopped = u"Import stoppad: "_s;
    const QStringList extensions{u"tryvobygg"_s};
    std::optional<QString> path;
    try {
        path = co_await Pickers::get().pickFile({}, extensions);
    } catch (const Error& error) {
        co_return m_owner.showMessage(stopped + error.message());
    }
    // The lambda refers to `path` in this coroutine's frame, which lasts because perform() is
    // awaited here.
    if (path)
        co_await perform(stopped, [&] { return importFile(*path); });
}

Task<> KitLibrary::downloadKit(ServerKit kit)
{
    // The id doubles as the checksum that the archive must match, so a row with another kind of id
    // is ignored without a message.
    if (isSha256(kit.id()))
        co_await perform(u"Nedladdningen misslyckades: "_s, [&] { return download(kit.id()); });
}

Task<> KitLibrary::verifyServerKit(ServerKit kit)
{
    if (isSha256(kit.id()))
        co_await perform(u"Serverkontrollen misslyckades: "_s, [&] { return checkServerCopy(kit.id()); });
}

Task<> KitLibrary::shareKit(BuildingKit kit)
{
    if (isServer())
        co_await perform(u"Kunde inte spara på servern: "_s, [&] { return upload(kit); });
}

Task<> KitLibrary::verifyOfflineKit(BuildingKit kit)
{
    co_await perform(u"Offlinepaketets kontroll misslyckades: "_s, [&] { return checkLocalCopy(kit); });
}

Task<> KitLibrary::perform(QString failurePrefix, std::function<Task<QString>()> work)
{
    if (m_busy)
        co_return;
    // The selected kit was given this same flag, so its steps cannot be saved or changed while the
    // action runs.
    const auto busy = m_busy.hold();
    try {
        // `work` is a parameter held in this frame, so what its lambda captured outlives the task
        // it starts.
        m_owner.showMessage(co_await work());
    } catch (const Error& error) {
        m_owner.showMessage(failurePrefix + error.message());
    }
}

Task<QString> KitLibrary::importFile(QString path)
{
    if (path.isEmpty())
        throw Error::format(u"Det gick inte att läsa filens sökväg."_s);
    const BuildingKit kit = co_await m_store.importFile(path);
    // Selects the kit just imported, also when another was open.
    co_await refresh(kit.id);
    co_return u"Byggprojekt importerat och sparat för offlineanvändning."_s;
}

Task<QString> KitLibrary::download(QString id)
{
    // The store refuses an archive past its limit.
    const QByteArray archive = co_await fetchArchive(id, u"Fel kontrollsumma från servern."_s, maxKitArchiveSize);
    co_await m_store.importBytes(archive);
    co_await refresh(id);
    co_return u"Byggsatsen har laddats ned och är tillgänglig offline."_s;
}

Task<QString> KitLibrary::checkServerCopy(QString id)
{
    // No size limit is passed, so the checksum is compared whatever the length. The bytes are then
    // dropped and the store is left alone.
    co_await fetchArchive(id, u"Serverarkivets kontrollsumma stämmer inte."_s);
    co_return u"Serverbibliotek OK: samma byggsats kunde hämtas och verifieras. "
              "Den lokala kopian och dina byggsteg ändrades inte."_s;
}

Task<QString> KitLibrary::upload(BuildingKit kit)
{
    // Read once, ahead of the sending, so that a file that cannot be read fails before the server
    // is contacted.
    const QByteArray archive = co_await inBackground([&] { return readFile(kit.file); });
    const auto send = [&] { return sendKit(m_settings, archive, kit.id); };
    co_await UnclearWrite::once(send, [this] { return loadServerKits(); });
    co_await loadServerKits();
    co_return u"Byggsatsen sparad på servern för ditt konto."_s;
}

Task<QString> KitLibrary::checkLocalCopy(BuildingKit kit)
{
    // Lists the store afresh and looks for an equal kit, since m_kits only tells what was there at
    // the last refresh.
    if (!(co_await m_store.list()).contains(kit))
        throw Error::format(u"Den lokala byggsatsen är inte komplett."_s);
    co_return u"Offlinepaket OK: %1 byggsteg och %2 bilagor finns på den här datorn. "
              "Detta testade lokal filåtkomst, inte frånkopplad nätverksdrift."_s.arg(
                  intText(kit.steps().size()), intText(kit.attachments().size()));
}

Task<QByteArray> KitLibrary::fetchArchive(QString id, QString mismatch, std::optional<qint64> atMost) const
{
    const QByteArray archive = co_await ApiService(m_settings).kits().downloadBuildingKit(id, atMost);
    // A cut archive could not match its id, and the user would be told of a wrong checksum when
    // the size is the trouble. With a limit of 100 bytes, 101 are returned unchecked and 100 are
    // checked.
    if (atMost && archive.size() > *atMost)
        co_return archive;
    if (co_await inBackground([&] { return sha256(archive); }) != id)
        throw Error::format(mismatch);
    co_return archive;
}

Task<> KitLibrary::loadServerKits()
{
    if (!isServer())
        co_return;
    const int ticket = m_serverLoads.next();
    QString failure;
    std::optional<JsonList> kits = co_await orNothing(ApiService(m_settings).kits().listBuildingKits(), &failure);
    std::optional<ServerLibrary> library;
    // The rows are moved out so that they are freed on the worker. `kits` itself still holds a
    // value, an empty list, which is how success is told from failure further down.
    if (kits)
        library = co_await inBackground([&kits] { return ServerLibrary(std::exchange(*kits, {})); });
    if (!m_serverLoads.isCurrent(ticket))
        co_return destroyInBackground(std::move(library));
    if (library) {
        // What a long library replaces is freed on a worker too.
        destroyInBackground(std::pair(std::exchange(m_serverKits, std::move(library->kits)),
            std::exchange(m_serverTitles, std::move(library->titles))));
        // Raised only when the list was replaced; after a failure the former list stays on show.
        ++m_edition;
    }
    // Followed by the failure's own reason, so that a refused certificate or an ended session is named.
    m_serverError = kits
        ? QString()
        : joinSentences(
              u"Serverbiblioteket kan inte läsas just nu. Offlinekopior fungerar fortfarande."_s, sentence(failure));
}

Task<> KitLibrary::retryServer()
{
    // Taken before the wait, as the selection may change while the server answers. The shared
    // pointer keeps this kit alive until its comparison is done.
    const std::shared_ptr<OpenKit> selected = m_selected;
    if (!m_serverError.isEmpty())
        co_await loadServerKits();
    if (selected)
        co_await selected->reloadInventoryFromServer();
}

} // namespace dizur
