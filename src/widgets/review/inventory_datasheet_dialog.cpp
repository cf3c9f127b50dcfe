/*
 * Lists a lot's PDFs on the server, fetches new ones, and opens them or keeps copies on this
 * computer. refresh() supplies the state that the rest is drawn from: m_entries, m_files, m_online
 * and m_listNotice. The buttons of an entry all run through action(), which holds m_busy and turns
 * a thrown error into m_message, so the operations themselves just throw. Both ways of using a
 * server file go through download(), which compares the digest.
 */
#include "widgets/review/inventory_datasheet_dialog.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/sha256.h"
#include "core/text.h"
#include "platform/folders.h"
#include "platform/opener.h"
#include "services/api/api_service.h"
#include "services/offline/inventory_datasheet_cache.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

/// What the list holds of another lot is that lot's, and is neither shown here nor kept as this lot's copy.
QString othersLine(qsizetype others)
{
    if (others == 0)
        return {};
    return others == 1
        ? u"Servern listade ett datablad som hör till en annan lagerpost, så det används inte."_s
        : u"Servern listade "_s + intText(others) + u" datablad som hör till en annan lagerpost, så de används inte."_s;
}

} // namespace

InventoryDatasheetDialog::InventoryDatasheetDialog(
    const ApiService& api, Id ownerId, Id lotId, const QString& name, QString link)
    : m_api(api.stock()), m_ownerId(ownerId), m_lotId(lotId), m_link(std::move(link))
{
    setTitle(u"Datablad – "_s + name);
    setSize(700);
    setContent(column().gap(12).of({
        text(u"Lagerpost #"_s + intText(lotId) + u" · Privat dokumentbibliotek"_s).muted(),
        text(u"Databladslänk: "_s + m_link).selectable(),
        progressBar().visibleWhen(m_busy),
        errorLine(&m_message),
        errorLine(&m_listNotice),
        banner(Tone::WarningContainer, Icon::CloudOff,
            u"Servern är offline. Verifierade lokala PDF:er kan fortfarande öppnas."_s)
            .hiddenWhen(&m_online),
        text(u"Inga PDF-filer är ännu sparade på servern för denna lagerpost."_s).visibleWhen([this] {
            return m_entries.isEmpty();
        }),
        forEach(&m_entries, [this](const Entry& entry) { return entryCard(entry); }).disabledWhen(m_busy),
        offlineFiles(),
    }));
    // m_online tells how the last refresh went, and starts as false, so fetching is possible only
    // after a refresh has reached the server.
    const auto canFetch = [this] { return m_online && !m_link.isEmpty() && !m_busy; };
    setActions({
        textButton(u"Uppdatera"_s, [this] { return refresh(); }).disabledWhen(m_busy),
        filledButton(u"Hämta och spara PDF"_s, Icon::Download, [this] { return fetch(); }).enabledWhen(canFetch),
        cancelButton(u"Stäng"_s),
    });
}

View InventoryDatasheetDialog::entryCard(const Entry& entry)
{
    const auto button = [&](const QString& label, Icon glyph, Operation operation) {
        // The entry is copied into the handler, because a refresh replaces m_entries while an
        // operation may still be using it.
        return outlinedButton(label, glyph, [this, operation, entry] { return action(operation, entry); }).dense();
    };
    // Asked as a condition rather than worked out once, so that it follows m_files.
    const auto isKept = [this, entry] { return hasCopy(entry); };
    return card(column({
        text(u"PDF · %1 · %2 byte"_s.arg(entry.digest().left(12), entry.size())).medium(),
        caption(entry.source()).lines(2),
        wrap({
            button(u"Öppna PDF från server"_s, Icon::PictureAsPdf, &InventoryDatasheetDialog::openFromServer),
            button(u"Gör tillgänglig offline"_s, Icon::Download, &InventoryDatasheetDialog::keepOffline),
            button(u"Öppna offline"_s, Icon::OfflinePin, &InventoryDatasheetDialog::openOffline).visibleWhen(isKept),
        }),
    }));
}

View InventoryDatasheetDialog::offlineFiles()
{
    const auto fileRow = [this](const QString& path) {
        return listRow(baseName(path)).dense().leading(Icon::OfflinePin).onTap([this, path] { openFile(path); });
    };
    // While the server answers, copies are opened from their entries instead; this list is for
    // when there are no entries to show.
    return column({divider(), title(u"Verifierade offline-PDF:er:"_s), forEach(&m_files, fileRow).gap(0)})
        .visibleWhen([this] { return !m_online && !m_files.isEmpty(); })
        .disabledWhen(m_busy);
}

void InventoryDatasheetDialog::openFile(const QString& path)
{
    m_message.clear();
    // A row hands its file to the system and leaves it there: nothing shows when no program takes it.
    try {
        Opener::get().openFile(path);
    } catch (const Error&) {
    }
}

bool InventoryDatasheetDialog::hasCopy(const Entry& entry) const
{
    // A copy is recognised by its file name alone, the digest followed by ".pdf". The digest of
    // the content is not calculated here.
    const QString name = entry.digest() + u".pdf"_s;
    return std::ranges::any_of(m_files, [&](const QString& path) { return baseName(path) == name; });
}

Task<> InventoryDatasheetDialog::refresh()
{
    // Refreshes can overlap, and the one started last wins: an older one finds its ticket outdated
    // and changes nothing.
    const int ticket = m_refreshes.next();
    try {
        const DatasheetCopies copies = co_await InventoryDatasheetCache::copies(m_ownerId, m_lotId);
        // A failed listing becomes an empty optional instead of an error, so the local copies read
        // above are still shown, with the dialog marked as offline.
        const auto listed = co_await orNothing(m_api.listInventoryDatasheets(m_lotId));
        if (!m_refreshes.isCurrent(ticket))
            co_return;
        const JsonList all = listed.value_or(JsonList());
        // A record that names no lot is taken as the lot's: only one that names another is someone else's.
        const JsonList own = filtered(
            all, [this](const Json& entry) { return entry["lot_id"].isNull() || entry["lot_id"] == Json(m_lotId); });
        // The fields are set together after the last wait, so entries, copies and online state
        // come from the same refresh.
        m_files = copies.verified;
        m_entries = records<Entry>(own);
        m_online = listed.has_value();
        // Five listed records of which three are this lot's give a line about two others. Offline
        // both lists are empty, the difference is 0, and that line is left out.
        m_listNotice = joinSentences(InventoryDatasheetCache::damagedLine(copies.damaged,
                                         m_online ? u"Välj Gör tillgänglig offline"_s
                                                  : u"Välj Uppdatera lagerkopia igen när servern är tillgänglig"_s),
            othersLine(all.size() - own.size()));
    } catch (const Error& error) {
        if (m_refreshes.isCurrent(ticket))
            m_message = error.message();
    }
}

Task<> InventoryDatasheetDialog::fetch()
{
    const QString message =
        u"Databladet hämtas från den godkända HTTPS-källan och sparas privat under ditt användarkonto.\n\n"_s + m_link
        + u"\n\nLagersaldo och metadata ändras inte."_s;
    if (!co_await confirm(*this, u"Hämta PDF till Razadararuzidur?"_s, message, u"Hämta och spara PDF"_s))
        co_return;
    // Taken only after the question is answered, and held through the refresh that follows.
    const auto busy = m_busy.hold();
    m_message.clear();
    const auto send = [this] { return m_api.fetchInventoryDatasheet(m_lotId); };
    if (const auto error = co_await failureOf(UnclearWrite::once(send, [this] { return refresh(); })))
        m_message = u"Kunde inte hämta PDF: "_s + error->message();
    else
        co_await refresh();
}

Task<> InventoryDatasheetDialog::action(Operation operation, Entry entry)
{
    const auto busy = m_busy.hold();
    m_message.clear();
    // The operation is one of the member functions given in entryCard(), called on this dialog.
    if (const auto error = co_await failureOf((this->*operation)(entry)))
        m_message = u"PDF-fel: "_s + error->message();
}

Task<> InventoryDatasheetDialog::openFromServer(Entry entry)
{
    const QByteArray bytes = co_await download(entry);
    TempFolder folder(Folders::get().temporary(), u"dizur_pdf_view_"_s);
    const QString path = folder.file(u"datablad.pdf"_s);
    co_await inBackground([&] { writeFile(path, bytes); });
    // A dialog closed during the download opens nothing, and leaves before the folder is marked to
    // be kept.
    if (!isShown())
        co_return;
    Opener::get().openFile(path);
    // The reader reads from here for as long as it is open.
    folder.keep();
}

Task<> InventoryDatasheetDialog::keepOffline(Entry entry)
{
    // With a limit the bytes may come back too long and unchecked, so save() gets them together
    // with the listed digest.
    const QByteArray bytes = co_await download(entry, InventoryDatasheetCache::maxBytes);
    co_await InventoryDatasheetCache::save(m_ownerId, m_lotId, entry.digest(), bytes);
    // Brings the new copy into m_files, which makes the button for opening it offline appear.
    co_await refresh();
}

Task<> InventoryDatasheetDialog::openOffline(Entry entry)
{
    // The copy is verified anew here, since the file may have changed or gone since the refresh
    // that listed it.
    const auto path = co_await InventoryDatasheetCache::verified(m_ownerId, m_lotId, entry.digest());
    if (!path)
        throw Error::state(u"Verifierad offline-PDF saknas"_s);
    if (isShown())
        Opener::get().openFile(*path);
}

Task<QByteArray> InventoryDatasheetDialog::download(Entry entry, std::optional<qint64> atMost)
{
    // A record without an id can be listed, but there is nothing to ask the server for.
    if (!entry.id())
        throw Error::argument(u"Ogiltigt ID."_s);
    const QByteArray bytes = co_await m_api.inventoryDatasheetBytes(m_lotId, *entry.id(), atMost);
    // A cut file could never match the digest, and the message would blame the content instead of
    // the size. With a limit of 100, 101 bytes are returned here, while exactly 100 go on to the
    // check.
    if (atMost && bytes.size() > *atMost)
        co_return bytes;
    // The digest is calculated in the background because a large PDF would otherwise hold up the
    // window. The wait keeps `bytes` alive for it.
    if (co_await inBackground([&] { return sha256(bytes); }) != entry.digest())
        throw Error::state(u"PDF-filens SHA-256 stämmer inte"_s);
    co_return bytes;
}

} // namespace dizur
