/*
 * Builds the assistant's view over the workspace and its AiChat, which hold all the state. Texts
 * and conditions are given as lambdas that read this state when asked, and buttons and chips call
 * back into AiChat. The lambdas refer to the workspace and the chat without owning them, so both
 * must outlive the view. Online, the sync status, the history and the composer stand below each
 * other; offline, only the saved messages and their sources are listed.
 */
#include "screens/projects/assistant/ai_chat_view.h"

#include "core/lists.h"
#include "screens/projects/assistant/ai_chat.h"
#include "screens/projects/assistant/ai_history.h"
#include "screens/projects/project_views.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

View statusRow(ProjectWorkspace& workspace, AiChat& chat)
{
    // One condition decides both icons and the button, so just one icon shows at a time, and
    // syncing is offered only when there is something to sync.
    const Condition behind = [&] { return workspace.unsyncedLogCount() > 0; };
    const auto status = [&] {
        const qsizetype count = workspace.unsyncedLogCount();
        // A count of 3 gives "3 nya ändringar sedan senaste AI-synk.", while 0 chooses the other
        // text.
        return count ? intText(count) + u" nya ändringar sedan senaste AI-synk."_s
                     : u"AI är uppdaterad med arbetsjournalen."_s;
    };
    return row({
        icon(Icon::CheckCircle).color(Tone::Success).hiddenWhen(behind),
        icon(Icon::SyncProblem).color(Tone::Warning).visibleWhen(behind),
        text(status).grow(),
        outlinedButton(u"Synka med AI"_s, Icon::Sync, [&] { return chat.sync(); })
            .dense()
            .enabledWhen(behind)
            .disabledWhen(workspace.busy),
    });
}

// Takes no room until the first turn. During a turn it shows the spinner and the phase, afterwards
// the receipt of the last answered question. A sync stores no receipt, so the earlier one comes
// back when it ends.
View turnLine(const AiChat& chat)
{
    const Condition running = [&] { return chat.isRunning(); };
    // Guarded on its own, because during the first turn the column is visible while there is no
    // receipt yet.
    const auto receipt = [&] { return chat.receipt() ? chat.receipt()->line() : QString(); };
    const auto hasAny = [&] { return chat.isRunning() || chat.receipt(); };
    return column().visibleWhen(hasAny).of({
        row({spinner(16), text([&] { return chat.phaseText(); })}).visibleWhen(running),
        caption(receipt).hiddenWhen(running),
    });
}

View attachments(AiChat& chat)
{
    const auto stock = [&] {
        return intText(chat.inventory.items.size()) + u" lagerartiklar valda · "_s + chat.inventory.freshnessLabel();
    };
    const Condition hasStock = [&] { return !chat.inventory.items.isEmpty(); };
    // Asks imageIds() and not the raw choice, so the chip goes away once all the chosen pictures
    // have been deleted.
    const Condition hasImages = [&] { return !chat.imageIds().isEmpty(); };
    // Copies the two conditions, which are locals of this function, since the view calls this
    // after the function has returned.
    const auto hasAny = [=] { return hasStock() || hasImages(); };
    return wrap().visibleWhen(hasAny).of({
        chip(stock, Icon::Inventory2)
            .onRemove(u"Ta bort lagerunderlaget"_s, [&] { chat.inventory = {}; })
            .visibleWhen(hasStock),
        chip([&] { return intText(chat.imageIds().size()) + u" projektbilder bifogas"_s; }, Icon::PhotoLibrary)
            .visibleWhen(hasImages),
    });
}

View tierChoice(const ProjectWorkspace& workspace, AiChat& chat)
{
    // The setter may refuse: chooseTier() keeps the old tier when Radov is not available. As the
    // chips read tier() back, they show the tier in force and not the one pressed.
    const auto tier = bound([&] { return chat.tier(); }, [&](AiTier chosen) { chat.chooseTier(chosen); });
    const Options<AiTier> tiers{{AiTier::Vurod, u"Vurod · ekonomisk"_s}, {AiTier::Vave, u"Vave · felsökning"_s},
        {AiTier::Radov, u"Radov · fördjupad"_s}};
    return row({text(u"Fråga med:"_s).medium(), choiceChips(tier, tiers).disabledWhen(workspace.busy).grow()});
}

View materialChoice(const ProjectWorkspace& workspace, AiChat& chat)
{
    // Both chips read the same source in AiChat, so switching on one shows the other as off
    // without any link between them here.
    const auto toggle = [&](const QString& label, AiChat::Source source) {
        const auto isOn = [&chat, source] { return chat.uses(source); };
        // `source` is captured by value because it is a parameter that ends with this call, while
        // the chip keeps the lambda. The chat is the caller's object and can be referred to.
        const auto setOn = [&chat, source](bool on) { chat.setUses(source, on); };
        return filterChip(label, bound(isOn, setOn)).disabledWhen(workspace.busy);
    };
    return wrap({
        outlinedButton(u"Välj projektbilder"_s, Icon::PhotoLibrary, [&] { return chat.selectImages(); }).dense(),
        outlinedButton(u"Välj lagerunderlag"_s, Icon::Inventory2, [&] { return chat.chooseInventory(); })
            .dense()
            .disabledWhen(workspace.busy),
        toggle(u"Tillåt webbsökning"_s, AiChat::Source::Web),
        toggle(u"Sök i dokumentbiblioteket"_s, AiChat::Source::Documents),
    });
}

View composer(const ProjectWorkspace& workspace, AiChat& chat)
{
    // The text area works directly on chat.question, which AiChat empties after an answer; a
    // failed or refused question therefore stays in the field. A blank one is turned down by
    // send(), not by the button.
    return column({
        turnLine(chat),
        attachments(chat),
        tierChoice(workspace, chat),
        materialChoice(workspace, chat),
        row({
            textArea({}, chat.question, 1, 6).hint(u"Fråga AI om projektet..."_s),
            filledButton(u"Skicka"_s, Icon::Send, [&] { return chat.send(); }).disabledWhen(workspace.busy),
        }),
        caption(u"AI får bara de projektbilder och lagerartiklar du aktivt väljer. Lagerunderlaget kommer från en "
                "lokal läskopia och granskas före sändning. Nya journalanteckningar hanteras som tidigare. Du väljer "
                "AI-modell per fråga. Radov kräver särskilt godkännande. Synka med AI använder Vurod för ekonomisk "
                "projektsynk. Modellinfo visas bara när servern rapporterat den; historiska meddelanden får inga "
                "gissade modellnamn."_s)
            .size(11),
    });
}

} // namespace

View aiChatView(ProjectWorkspace& workspace)
{
    // Comes before the chat is fetched, since each of its turns needs the server.
    if (!workspace.isServer())
        return emptyState(Icon::CloudOff, u"AI-dialogen kräver serverläge."_s);
    // Taken by reference from the workspace, so that the question, the choices and a running turn
    // are not held by the view.
    AiChat& chat = workspace.area<AiChat>();
    return column().gap(0).of({
        band({16, 8}, statusRow(workspace, chat)),
        divider(),
        aiHistory(workspace),
        divider(),
        band({16, 12}, composer(workspace, chat)),
    });
}

View offlineAiChatView(ProjectWorkspace& workspace)
{
    // Captures nothing, so the lambda below can keep a copy of it after this function has
    // returned.
    const auto rowOf = [](const ProjectAiMessage& message) {
        return MetadataRow{message.offlineTitle(), message["created_at"].text()};
    };
    // What was cited online was saved for offline use; the rows are the messages, in order.
    const auto sources = [&workspace](
                             qsizetype index) { return sourcesButton(workspace, workspace.aiMessages.at(index)); };
    // Each message gives one row, with none left out or moved, and so a row's index is also the
    // message's index in `sources`. Filtering or sorting the rows here would put buttons beside
    // the wrong messages.
    return offlineMetadata(
        workspace, u"AI-meddelanden – lokal läskopia"_s,
        [&workspace, rowOf] { return mapped(workspace.aiMessages, rowOf); }, sources);
}

} // namespace dizur
