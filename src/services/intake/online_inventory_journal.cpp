/*
 * Opens the save journal for one server account and hands the work on a batch to the save steps.
 * Each step gets a session made from the store, the address of the API service and the caller's
 * check. A full submission prepares, resumes and closes in that order, while the other methods run
 * one step alone, so that an interrupted batch can be taken up again by its id.
 */
#include "services/intake/online_inventory_journal.h"

#include "core/text.h"
#include "services/account/server_address.h"
#include "services/api/api_service.h"
#include "services/intake/save_journal_database.h"
#include "services/intake/save_steps.h"

#include <QUrl>

namespace dizur {
namespace {

Task<> submit(SaveSession session, QList<InventorySaveIntent> intents, std::function<void(const QString&)> onPrepared)
{
    // A refusal here comes before any image file is copied. prepareBatch() asks again later, just
    // before it stores the batch.
    co_await session.checkMayGoOn();
    const QString batchId = co_await prepareBatch(session, intents);
    // The batch is already stored here, so if the callback throws, nothing is sent and the batch
    // stays open for resume().
    if (onPrepared)
        onPrepared(batchId);
    co_await resumeBatch(session, batchId);
    co_await closeBatch(session, batchId);
}

} // namespace

OnlineInventoryJournal OnlineInventoryJournal::open(const AppSettings& settings)
{
    if (!settings.isServer() || !settings.userId)
        throw Error::state(u"Sparjournalen kräver ett serverkonto."_s);
    saveJournalDatabase(); // a file that cannot be used is reported here
    const QString serverUrl = normalizeServer(settings.serverUrl);
    if (*settings.userId < 1)
        throw Error::argument(u"Ogiltigt konto."_s);
    return OnlineInventoryJournal({serverUrl, *settings.userId});
}

QString OnlineInventoryJournal::normalizeServer(const QString& url)
{
    // Read from the text, since QUrl forgets an empty user name.
    static const QRegularExpression plainAddress =
        pattern(u"^https?://[^/?#@]+(/[^?#]*)?$", QRegularExpression::CaseInsensitiveOption);
    QString address = bareAddress(url);
    const QUrl parsed(address);
    // The pattern refuses user info, a query and a fragment. It would accept a port without a
    // host, which the parsed address then catches.
    if (!plainAddress.match(address).hasMatch() || !parsed.isValid() || parsed.host().isEmpty())
        throw Error::argument(u"Ogiltig serveradress."_s);
    return address;
}

Task<QByteArray> OnlineInventoryJournal::readVerifiedImage(const QString& requestId, qint64 imagePosition) const
{
    // The store and both arguments are copied into the lambda, since it may run after the caller's
    // references are gone.
    return inBackground([=, store = m_store] { return store.readVerifiedImage(requestId, imagePosition).bytes; });
}

Task<> OnlineInventoryJournal::submitConfirmedBatch(const QList<InventorySaveIntent>& intents, const ApiService& api,
    const std::function<void(const QString&)>& onPrepared, const SaveCheck& check) const
{
    // submit() takes its parameters by value, so the coroutine keeps its own intents and callback
    // while it is suspended.
    return submit({m_store, api.baseUrl(), check}, intents, onPrepared);
}

Task<QString> OnlineInventoryJournal::prepare(
    const QList<InventorySaveIntent>& intents, const ApiService& api, const SaveCheck& check) const
{
    return prepareBatch({m_store, api.baseUrl(), check}, intents);
}

Task<> OnlineInventoryJournal::resume(const QString& batchId, const ApiService& api, const SaveCheck& check) const
{
    return resumeBatch({m_store, api.baseUrl(), check}, batchId);
}

Task<> OnlineInventoryJournal::closeReviewedBatch(
    const QString& batchId, const ApiService& api, const SaveCheck& check) const
{
    return closeBatch({m_store, api.baseUrl(), check}, batchId);
}

} // namespace dizur
