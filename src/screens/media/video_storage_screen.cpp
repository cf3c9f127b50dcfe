/*
 * Shows and changes where raw videos are stored, in one card for this computer and, in server
 * mode, one for the server. Each folder is held twice, as the field has it and as it was last
 * stored, and the difference between the two is what counts as unsaved input. A load fills both
 * halves, and a save moves the stored half up to what was sent. The server's part can be loaded
 * alone, which the return of the server and a finished server save both use so that local input is
 * not overwritten.
 */
#include "screens/media/video_storage_screen.h"

#include "core/text.h"
#include "platform/pickers.h"
#include "services/api/api_service.h"
#include "services/api/server_reachability.h"
#include "services/media/video_library_service.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

// Units are powers of two: 1,610,612,736 bytes are divided to 1.5 and shown as GB, while 1,048,575
// is one short of a megabyte and stays in B. A value that yields no number gives "okänt", not 0.
QString byteFigure(const Json& value)
{
    constexpr qint64 megabyte = 1 << 20;
    constexpr qint64 gigabyte = 1 << 30;
    const std::optional<qint64> bytes = value.optTruncated();
    if (!bytes)
        return u"okänt"_s;
    if (*bytes >= gigabyte)
        return fixedText(double(*bytes) / gigabyte, 1) + u" GB"_s;
    if (*bytes >= megabyte)
        return fixedText(double(*bytes) / megabyte, 0) + u" MB"_s;
    return intText(*bytes) + u" B"_s;
}

} // namespace

VideoStorageScreen::VideoStorageScreen(AppSettings settings) : m_settings(std::move(settings))
{
    setTitle(u"Videolagring"_s);
    // m_loading swaps the two children: the cards are hidden during a load, including the shorter
    // one after a server save, so fields are not edited while they are being filled.
    setBody(stack({
        loadingState().visibleWhen(m_loading),
        scrollable(column().gap(16).of({localCard(), onlyIf(m_settings.isServer(), serverCard())}))
            .hiddenWhen(m_loading),
    }));
    // What the server could not give is read again once the shell has found it again; a folder typed stays.
    reloadWhenChanged(
        *this, [] { return serverReturns(); }, [this] { return m_serverFailure.isEmpty() ? ready() : load(false); });
}

bool VideoStorageScreen::hasUnsavedInput() const
{
    // The two checkboxes for moving videos are left out, since they say how the next save is done
    // and are not stored by themselves. In local mode both server roots stay empty and so compare
    // equal.
    return m_localRoot != m_savedLocalRoot || m_autoCopy != m_savedAutoCopy || m_serverRoot != m_savedServerRoot;
}

View VideoStorageScreen::localCard()
{
    return card(column().gap(12).of({
        title(u"Lokal råvideo"_s).bold(),
        text(u"Välj gärna en separat disk med gott om plats. Originalfilen sparas här före serveruppladdning."_s),
        textField(u"Lokal videomapp"_s, m_localRoot)
            .suffix(iconButton(Icon::FolderOpen, u"Välj mapp"_s, [this] { return pickLocalFolder(); }).dense()),
        // Local mode has no server videos to copy.
        serverOnly(m_settings.isServer(),
            switchRow(u"Automatisk lokal kopia"_s, m_autoCopy)
                .subtitle(u"När en servervideo saknas lokalt hämtas den automatiskt när videofliken öppnas. "
                          u"På mobil sker automatiken bara över Wi‑Fi/Ethernet."_s)),
        checkbox(u"Flytta befintliga lokala videor"_s, m_moveLocal)
            .subtitle(
                u"Använd när du byter videodisk/mapp. Filer kopieras och storleksverifieras innan den gamla kopian tas bort."_s),
        filledButton(u"Spara lokal lagring"_s, Icon::Save, [this] { return saveLocal(); })
            .busyWhile(m_savingLocal)
            .align(Qt::AlignRight),
    }));
}

View VideoStorageScreen::serverCard()
{
    // The figures are read from m_serverSettings through closures, so a new load changes them
    // without the card being built again.
    const FlowView figures = wrap({
        chip([this] { return m_serverSettings["video_count"].text(u"0"_s) + u" videor"_s; }),
        chip([this] { return u"Video: "_s + byteFigure(m_serverSettings["video_bytes"]); }),
        chip([this] { return u"Ledigt: "_s + byteFigure(m_serverSettings["free_bytes"]); }),
    });
    const auto saveLabel = [this] { return m_moveServer ? u"Spara och flytta videor"_s : u"Spara servermapp"_s; };
    return card(column().gap(12).of({
        title(u"Serverns videobibliotek"_s).bold(),
        text(
            u"Detta är en sökväg på själva servern, exempelvis D:\\DizurVideo. Bilder och andra bilagor påverkas inte."_s),
        textField(u"Videorot på servern"_s, m_serverRoot),
        figures.hiddenWhen([this] { return m_serverSettings.isNull(); }),
        text([this] { return joinSentences(u"Serverns videolagring kunde inte läsas."_s, sentence(m_serverFailure)); })
            .color(Tone::Warning)
            .selectable()
            .visibleWhen([this] { return !m_serverFailure.isEmpty(); }),
        checkbox(u"Flytta befintliga videor"_s, m_moveServer)
            .subtitle(
                u"Av: endast nya videor använder den nya mappen. På: befintliga videor kopieras och verifieras innan originalen tas bort."_s),
        filledButton(saveLabel, Icon::Dns, [this] { return saveServer(); })
            .busyWhile(m_savingServer)
            .align(Qt::AlignRight),
    }));
}

Task<> VideoStorageScreen::load(bool withLocal)
{
    // Held by the coroutine's frame, so the flag is released on each way out, the early return in
    // local mode included.
    const auto loading = m_loading.hold();
    // Each part on its own: a local folder that cannot be read does not keep the server's part from being read.
    try {
        if (withLocal) {
            m_autoCopy = m_savedAutoCopy = VideoLibraryService::autoLocalCopyEnabled();
            // Both halves are assigned after the wait has ended, so a failed read leaves the field
            // and its stored value as they were. The copy choice above has by then been read and
            // is kept.
            m_localRoot = m_savedLocalRoot = co_await inBackground(&VideoLibraryService::localRoot);
        }
    } catch (const Error& error) {
        showMessage(u"Kunde inte läsa videolagringen: "_s + error.text());
    }
    if (!m_settings.isServer())
        co_return;
    try {
        const Json read = co_await ApiService(m_settings).workshop().videoStorageSettings();
        // Nothing of the server's state is touched before the reply is here, so a request that
        // fails leaves the figures and both roots unchanged.
        m_serverSettings = read;
        m_serverFailure.clear();
        // The field must be compared with the old stored root before that is replaced below. With
        // D:\A stored and D:\B typed, the field keeps D:\B and still counts as unsaved; an
        // untouched D:\A follows whatever the server answers.
        const QString stored = m_serverSettings["root_path"].text();
        // A folder typed and not yet stored stays, as after a save whose outcome is unknown, for another press.
        if (m_serverRoot == m_savedServerRoot)
            m_serverRoot = stored;
        m_savedServerRoot = stored;
    } catch (const Error& error) {
        // What was read before stays, and the card says that it may be old, and why.
        m_serverFailure = error.message();
        showMessage(u"Kunde inte läsa videolagringen: "_s + error.text());
    }
}

Task<> VideoStorageScreen::pickLocalFolder()
{
    try {
        // Without a chosen folder the field stays as it is. A chosen one only fills the field, so
        // it is unsaved input until saveLocal has stored it.
        if (const auto folder = co_await Pickers::get().pickFolder(u"Välj lokal mapp för Dizur-video"_s))
            m_localRoot = *folder;
    } catch (const Error& error) {
        showMessage(u"Kunde inte öppna mappväljaren: "_s + error.text());
    }
}

Task<> VideoStorageScreen::saveLocal()
{
    const QString question = u"Dizur kopierar först råvideorna till den nya mappen, verifierar filstorleken och tar "
                             u"därefter bort den gamla kopian. Avbryt inte appen under flytten."_s;
    // The choices are copied before the question is asked, so what is stored is what the form held
    // at the press, even if a field changes during the wait for an answer or during a long move.
    const bool move = m_moveLocal;
    const bool autoCopy = m_autoCopy;
    const QString root = m_localRoot;
    if (move && !co_await confirm(*this, u"Flytta lokala videor?"_s, question, u"Flytta säkert"_s))
        co_return;
    // Taken after the question, so the button is not busy while the user decides, and a "no"
    // leaves nothing to release.
    const auto saving = m_savingLocal.hold();
    VideoRootChange change;
    try {
        // The folder goes first because it can fail as a whole: the return below then leaves the
        // copy choice unstored and both saved values old, so the form still counts as unsaved.
        change = co_await VideoLibraryService::setLocalRoot(root, move);
    } catch (const Error& error) {
        co_return showMessage(u"Kunde inte spara lokal videomapp: "_s + error.text());
    }
    // The folder is in force from here on, and the videos are in it, whatever becomes of the other choice.
    m_savedLocalRoot = root;
    // A failure here is kept as text and does not end the save, because the user must still hear
    // that the folder was changed. m_savedAutoCopy stays old, so the switch goes on counting as
    // unsaved.
    QString autoCopyFailure;
    try {
        VideoLibraryService::setAutoLocalCopyEnabled(autoCopy);
        m_savedAutoCopy = autoCopy;
    } catch (const Error& error) {
        autoCopyFailure = u"Valet för automatisk lokal kopia kunde inte sparas: "_s + error.text();
    }
    // A move reports its count. Without one, the wider "videolagring" is said when the copy choice
    // was stored too, and otherwise just the folder is named, with the failure added after it.
    QString told = move             ? u"Lokal videomapp sparad. Flyttade "_s + intText(change.moved) + u" videor."_s
        : autoCopyFailure.isEmpty() ? u"Lokal videolagring sparad."_s
                                    : u"Lokal videomapp sparad."_s;
    told = joinSentences(told, autoCopyFailure);
    // What stays in the old folder still takes its room there.
    if (!change.leftBehind.isEmpty())
        told = joinSentences(
            told, u"Den gamla mappen har kvar det som inte kunde tas bort: "_s + change.leftBehind.join(u"; "_s));
    showMessage(sentence(told));
}

Task<> VideoStorageScreen::saveServer()
{
    const QString question = u"Servern kopierar först varje videofil till den nya platsen och verifierar filstorleken "
                             u"innan den gamla filen tas bort. Det kan ta tid om videobiblioteket är stort."_s;
    const bool move = m_moveServer;
    if (move && !co_await confirm(*this, u"Flytta befintliga videor?"_s, question, u"Flytta säkert"_s))
        co_return;
    const auto saving = m_savingServer.hold();
    const QString root = m_serverRoot;
    try {
        // Captures `root` and `move` by reference; both live in this coroutine's frame, which
        // outlasts the wait below.
        const auto store = [&] { return ApiService(m_settings).workshop().updateVideoStorageSettings(root, move); };
        const Json reply = co_await UnclearWrite::once(store, [this] { return load(false); }, UnclearWrite::changed);
        // Stored: the field takes the folder as the server now names it.
        if (m_serverRoot == root)
            m_savedServerRoot = root;
        // Told before the reload. load catches an Error of its own, so a failed read afterwards
        // gives its own message and does not reach the handler below, which would say that the
        // folder was not saved.
        showMessage(move ? u"Servermapp sparad. Flyttade "_s + reply["moved"].text(u"0"_s) + u" videor."_s
                         : u"Servermapp för nya videor sparad."_s);
        // A local folder that is being typed stays.
        co_await load(false);
    } catch (const Error& error) {
        showMessage(u"Kunde inte spara serverns videomapp: "_s + error.text());
    }
}

} // namespace dizur
