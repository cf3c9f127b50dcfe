/*
 * Fetches the second-hand finds sent to the user's inbox, shows them as cards and sends back what
 * the user decides for one. load() fills m_finds or m_error, and inbox() switches between loading
 * state, error and list by those two and m_loading. Tapping a card opens its details through
 * showFind(), while its menu calls decide(), which puts the server's answer into m_finds in place
 * of the old entry. m_loads makes the newest load win over older ones still running, and
 * m_deciding holds back a second decision until the first has ended.
 */
#include "screens/intake/second_hand_inbox_screen.h"

#include "core/lists.h"
#include "services/api/api_service.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/unclear_write.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

// Caps the thumbnails in the dialog: of 11 image ids the first 8 are shown, and a find with 3
// shows all 3.
constexpr qsizetype maxDialogImages = 8;

// Without an image id the source gets neither key nor loader, which leaves the placeholder icon to
// stand in.
PictureView findPicture(const AppSettings& settings, const SecondHandFind& find, std::optional<Id> image)
{
    PictureSource source;
    if (image) {
        // Image 3 of two finds, or of two servers, gets different keys, because server and find
        // are part of the key.
        source.key = QStringList{settings.serverUrl, u"find"_s, find.publicId(), intText(*image)}.join(u'/');
        // The loader copies settings, find and image id, since it may run after the references
        // passed in here are gone.
        source.load = [=] { return ApiService(settings).stock().findImageThumbnailBytes(find.publicId(), *image); };
    }
    return picture(source).cover().radius(10).placeholder(Icon::ImageNotSupported);
}

View passage(const QString& heading, const QString& body)
{
    // An empty body drops its heading too, so no title stands over nothing.
    return onlyIf(!body.isEmpty(), column({title(heading), text(body).selectable()}).gap(4));
}

View componentList(const QList<FindComponent>& components)
{
    if (components.isEmpty())
        return {};
    Views lines{title(u"Intressanta komponenter ("_s + intText(components.size()) + u')')};
    for (const FindComponent& component : components)
        lines.push_back(listRow(component.title()).dense().leading(Icon::Memory).subtitle(component.whyInteresting()));
    return column(lines).gap(2);
}

Task<bool> showFind(Surface& opener, const AppSettings& settings, const SecondHandFind& find)
{
    Views pictures;
    for (const Id image : find.imageIds().mid(0, maxDialogImages))
        pictures.push_back(findPicture(settings, find, image).sized(118, 92));
    const View place = column().gap(2).of({
        onlyIf(!find.placeName().isEmpty(), text(u"Fyndplats: "_s + find.placeName()).bold()),
        text(find.placeAddress()).muted(),
    });
    // Name and address are joined for the test, so the place appears when either is known. With an
    // address alone, the bold name line drops out.
    const View content = column().gap(16).of({
        onlyIf(!pictures.empty(), wrap(pictures)),
        onlyIf(!(find.placeName() + find.placeAddress()).isEmpty(), place),
        passage(u"Snabbkoll"_s, find.quickSummary()),
        passage(u"Fördjupad analys"_s, find.fullAnalysis()),
        componentList(find.components()),
        text(u"Nuvarande val: "_s + find.actionLabel()).bold(),
    });
    // The accept label is empty because nothing is decided here; decisions are made from the
    // card's menu.
    return ask(opener, {.title = find.title(), .content = content, .accept = {}, .cancel = u"Stäng"_s, .width = 760});
}

// The project link in the server's answer picks the wording, not the chosen action: linked project
// 12 gives a message ending in "projekt #12.", and no link gives the one that says how the find
// was marked.
QString outcomeOf(const FindAction& action, const SecondHandFind& decided)
{
    if (const auto project = decided.linkedProjectId())
        return action.label + u" skapades som projekt #"_s + intText(*project) + u'.';
    return u"Fyndet markerades som "_s + action.label.toLower() + u'.';
}

} // namespace

SecondHandInboxScreen::SecondHandInboxScreen(AppSettings settings) : m_settings(std::move(settings))
{
    setTitle(u"Mottagna second hand-fynd"_s);
    setActions({iconButton(Icon::Refresh, u"Uppdatera"_s, [this] { return load(); })});
    setBody(m_settings.isServer()
            ? inbox()
            : emptyState(Icon::CloudOff,
                  u"Mottagna Kvarnlo-fynd finns i serverläge. Lokal dizur fungerar fortsatt fristående."_s));
    showsServerReadings([this] { return m_error.isEmpty(); });
    // The shell has found the server again: what it could not give is read now.
    reloadWhenChanged(*this, [] { return serverReturns(); }, [this] { return !m_error.isEmpty() ? load() : ready(); });
}

View SecondHandInboxScreen::inbox()
{
    // m_error keeps its text until a load succeeds, so during a retry both this condition and
    // m_loading hold. The error view is therefore hidden while loading as well.
    const Condition failed = [this] { return !m_error.isEmpty(); };
    const QString nothing =
        u"Inga mottagna fynd ännu.\n\nSkicka ett analyserat fynd från Kvarnlo så dyker det upp här."_s;
    return column({
        loadingState().visibleWhen(m_loading),
        errorState(&m_error).hiddenWhen(m_loading).visibleWhen(failed),
        virtualList(&m_finds, [this](const SecondHandFind& find) { return findCard(find); })
            .contentWidth(900)
            .empty(emptyState(Icon::MoveToInbox, nothing))
            .hiddenWhen(m_loading)
            .hiddenWhen(failed),
    });
}

View SecondHandInboxScreen::findCard(const SecondHandFind& find)
{
    const QList<Id> images = find.imageIds();
    const auto firstImage = images.isEmpty() ? std::nullopt : std::optional(images.first());
    const View tags = wrap({
        find.isDecided() ? badge(find.actionLabel(), Tone::SecondaryContainer) : badge(u"Ny"_s, Tone::PrimaryContainer),
        onlyIf(find.proposalCount() > 0, badge(intText(find.proposalCount()) + u" komponentförslag"_s)),
    });
    const View lines = column().gap(2).grow().of({
        text(find.title()).size(16).bold(),
        caption(find.placeName()),
        text(find.quickSummary()).lines(2),
        padded({0, 4, 0, 0}, tags),
    });
    const View photo = findPicture(m_settings, find, firstImage).sized(82, 82);
    const View content = row({photo, lines, actionMenu(find.id())}).gap(12).alignItems(Qt::AlignTop);
    // The handler owns a copy of the find, so it stays valid when load() or decide() replaces
    // m_finds.
    return card(content).padding(12).onTap([this, find] { return showFind(*this, m_settings, find); });
}

View SecondHandInboxScreen::actionMenu(Id find)
{
    const QList<MenuItem> items = mapped(findActions(), [&](const FindAction& action) {
        return MenuItem{action.menuItem, [this, find, action] { return decide(find, action); }};
    });
    const ButtonView menu = menuButton(Icon::MoreVert, u"Välj vad som ska hända med fyndet"_s, items);
    const Condition deciding = [this] { return m_deciding.has_value(); };
    // With finds 4 and 7 listed and a decision for 4 under way, the menu of 4 looks busy and both
    // menus are disabled.
    return menu.busyWhile([this, find] { return m_deciding == find; }).disabledWhen(deciding);
}

Task<> SecondHandInboxScreen::load()
{
    // Returning here leaves m_finds and m_error as they were.
    if (!m_settings.isServer() || !m_settings.userId)
        co_return;
    const auto loading = m_loading.hold();
    // Loads can overlap, say when a refresh is pressed during the first read. The later one takes
    // a newer ticket, which makes the earlier one outdated whichever answer arrives last.
    const int ticket = m_loads.next();
    try {
        JsonList rows = co_await ApiService(m_settings).workshop().listSecondHandInbox(*m_settings.userId);
        // Wrapped on a worker, and the list that it replaces freed there: an inbox may grow long.
        QList<SecondHandFind> finds =
            co_await inBackground([&rows] { return records<SecondHandFind>(std::exchange(rows, {})); });
        // Checked after both waits, since a newer load may have begun during either. An outdated
        // list is freed on the worker and never shown.
        if (!m_loads.isCurrent(ticket))
            co_return destroyInBackground(std::move(finds));
        destroyInBackground(std::exchange(m_finds, std::move(finds)));
        m_error.clear();
    } catch (const Error& error) {
        // An outdated failure is dropped so that it cannot cover a newer result. A current one
        // leaves the old m_finds in place, hidden behind the error.
        if (m_loads.isCurrent(ticket))
            m_error = error.message();
    }
}

// Both parameters are taken by value because the coroutine goes on after the menu handler that
// started it has returned.
Task<> SecondHandInboxScreen::decide(Id find, FindAction action)
{
    if (m_deciding)
        co_return;
    m_deciding = find;
    try {
        const auto send = [&] {
            return ApiService(m_settings).workshop().decideSecondHandInbox(m_settings.workshopId(), find, action.key);
        };
        const auto decided =
            answeredFor(SecondHandFind(co_await UnclearWrite::once(send, [this] { return load(); })), find);
        // The find is matched by id and not by position, as a load may have replaced the list
        // during the wait. If it is no longer listed, nothing changes.
        m_finds = mapped(m_finds, [&](const SecondHandFind& old) { return old.id() == find ? decided : old; });
        showMessage(outcomeOf(action, decided));
    } catch (const Error& error) {
        showMessage(u"Kunde inte behandla fyndet: "_s + error.message());
    }
    // Reached after success and after a caught Error alike; without it the menus would stay
    // disabled.
    m_deciding.reset();
}

} // namespace dizur
