/*
 * Takes a question to a project's assistant from its inputs, through the approvals, to the server
 * and back. send() has approvedRequest() build the request and ask for consent; runTurn() then
 * marks the workspace busy and counts the seconds while exchange() sends the turn, keeps the
 * receipt and reloads the workspace. sync() joins at runTurn() with a request that holds no
 * question. m_confirming covers the time of the dialogs and the workspace's busy flag the time of
 * the turn, and isFree() demands that both are clear.
 */
#include "screens/projects/assistant/ai_chat.h"

#include "core/lists.h"
#include "screens/projects/assistant/ai_dialogs.h"
#include "screens/projects/assistant/ai_session.h"
#include "screens/projects/assistant/project_ai_inventory_picker.h"

namespace dizur {

AiChat::AiChat(ProjectWorkspace& workspace) : m_workspace(workspace)
{
    // A turn stops the ticker only after its exchange has ended, which may be later than the
    // closing of the workspace.
    workspace.whenClosed.push_back([this] { m_ticker.stop(); });
}

Task<> AiChat::loadModelSettings()
{
    if (!m_workspace.isServer())
        co_return;
    // Tested after the await on success and on failure alike, so that a slow old answer can't
    // overwrite a newer one.
    const int ticket = m_modelReads.next();
    Json models;
    try {
        models = co_await m_workspace.api().workshop().workshopAiModels();
        if (!m_modelReads.isCurrent(ticket))
            co_return;
        m_modelsFailure.clear();
    } catch (const Error& error) {
        if (!m_modelReads.isCurrent(ticket))
            co_return;
        m_modelsFailure = error.message();
    }
    // Also reached after a failed read, with `models` still empty, so an earlier answer is not
    // kept as if it were current.
    m_radovEnabled = models["radov_enabled"].isTrue();
    m_radovModel = models["radov_model"].text();
}

void AiChat::chooseTier(AiTier tier)
{
    // A refused press leaves m_tier as it was. The new read runs on its own, so the user has to
    // press again once it is done.
    if (tier == AiTier::Radov && !m_radovEnabled && !m_modelsFailure.isEmpty()) {
        // Unread is not unset: say why, and read it again for the next press.
        m_workspace.page.showMessage(
            sentence(joinSentences(u"Radovs inställning kunde inte läsas."_s, m_modelsFailure)));
        m_workspace.page.run(loadModelSettings());
    } else if (tier == AiTier::Radov && !m_radovEnabled) {
        m_workspace.page.showMessage(u"Radov är inte konfigurerad. Ange modell i Razadararuzidur först."_s);
    } else {
        m_tier = tier;
    }
}

void AiChat::setUses(Source source, bool on)
{
    // Switching on one source replaces the other. Switching off a source that is not in use does
    // nothing: with Web on, setUses(Source::Documents, false) leaves Web on.
    if (on || uses(source))
        m_source = on ? source : Source::None;
}

QList<Id> AiChat::imageIds() const
{
    // If 7, 3 and 9 were chosen and 3 has been deleted, this gives 7 and 9. m_imageIds itself
    // keeps the 3.
    const ProjectImages& images = m_workspace.images;
    return filtered(
        m_imageIds, [&](Id id) { return std::ranges::count(images, std::optional(id), &ProjectImage::id); });
}

Task<> AiChat::selectImages()
{
    if (m_workspace.images.isEmpty())
        co_return;
    // A cancelled dialog gives no value and leaves the choice alone, while an accepted empty list
    // clears it.
    if (const auto chosen = co_await selectAiImages(m_workspace, imageIds()))
        m_imageIds = *chosen;
}

Task<> AiChat::chooseInventory()
{
    if (m_workspace.busy || m_confirming)
        co_return;
    // Also keeps send() and sync() out while the picker is open, since isFree() looks at this
    // flag.
    const auto confirming = m_confirming.hold();
    try {
        if (const auto chosen = co_await pickAiInventory(m_workspace.page, m_workspace.settings(), inventory.items))
            inventory = *chosen;
    } catch (const Error& error) {
        m_workspace.page.showMessage(u"Kunde inte välja lagerunderlag: "_s + error.text());
    }
}

Task<> AiChat::send()
{
    if (!isFree())
        co_return;
    if (isBlank(question))
        co_return m_workspace.page.showMessage(u"Skriv en fråga först."_s);
    const std::optional<ProjectChatRequest> request = co_await approvedRequest();
    // Checked anew, because the page may have closed or other work begun during the dialogs. The
    // hold of approvedRequest() has ended by now and doesn't count.
    if (request && isFree())
        co_await runTurn(*request);
}

Task<> AiChat::sync()
{
    // Uses Vurod whatever tier is chosen for questions.
    return isFree() ? runTurn({.syncOnly = true, .analysisMode = tierKey(AiTier::Vurod)}) : ready();
}

QString AiChat::phaseText() const
{
    const QString seconds = u" ("_s + intText(elapsedSeconds()) + u" s)"_s;
    if (m_phase == Phase::History)
        return u"Uppdaterar chatthistoriken…"_s + seconds;
    if (m_phase == Phase::Sync)
        return u"Väntar på att servern synkar journalen…"_s + seconds;
    return u"Väntar på svar från AI-servern…"_s + seconds;
}

bool AiChat::isFree() const
{
    return m_workspace.isServer() && m_workspace.page.isShown() && !m_workspace.busy && !m_confirming;
}

Task<std::optional<ProjectChatRequest>> AiChat::approvedRequest()
{
    const auto confirming = m_confirming.hold();
    // The question comes first, then the stock text after a blank line; without stock the question
    // stands alone.
    ProjectChatRequest request{.message = joinNonEmpty({trim(question), inventory.toPrompt()}, u"\n\n"),
        .imageIds = imageIds(),
        .allowWeb = uses(Source::Web),
        .analysisMode = tierKey(m_tier),
        .confirmRadov = m_tier == AiTier::Radov};
    // The dialogs come one after another, and the first refusal ends the send with all inputs
    // intact.
    if (!inventory.items.isEmpty() && !co_await confirmAiInventoryMessage(m_workspace.page, *request.message))
        co_return std::nullopt;
    if (uses(Source::Documents)) {
        request.documentQuery = co_await confirmDocumentQuery(m_workspace.page);
        if (!request.documentQuery)
            co_return std::nullopt;
    }
    if (request.confirmRadov && !co_await approveRadov())
        co_return std::nullopt;
    co_return request;
}

Task<bool> AiChat::approveRadov()
{
    // Tested again here, because the settings may have been re-read since the tier was chosen.
    if (m_radovEnabled)
        return confirmRadovRequest(m_workspace.page, m_radovModel);
    m_workspace.page.showMessage(u"Radov är inte aktiverad i Razadararuzidur."_s);
    return ready(false);
}

Task<> AiChat::runTurn(ProjectChatRequest request)
{
    const auto busy = m_workspace.busy.hold();
    m_phase = request.syncOnly ? Phase::Sync : Phase::Chat;
    m_started = nowUtc();
    m_ticker.every(1s, stateChanged);
    // A failure comes back as a value instead of an exception, so the lines that stop the ticker
    // and return to Idle run in either case.
    if (const std::optional<Error> failure = co_await failureOf(exchange(request)))
        m_workspace.page.showMessage(failure->text());
    m_ticker.stop();
    m_phase = Phase::Idle;
}

Task<> AiChat::exchange(ProjectChatRequest request)
{
    const Json response = co_await sendAiTurn(m_workspace, request);
    // The time is taken before the history is reloaded, so the receipt counts just the wait for
    // the answer.
    const auto receipt = ProjectAiTurnReceipt::fromServerResponse(elapsedSeconds(), response);
    if (!request.syncOnly) {
        m_receipt = receipt;
        // Cleared once the answer is in and before the reload, so that a failing reload doesn't
        // leave an answered question ready to be sent again. If sendAiTurn() throws, this is not
        // reached and the inputs stay.
        clearQuestion();
    }
    m_phase = Phase::History;
    co_await m_workspace.load();
    if (request.syncOnly)
        m_workspace.page.showMessage(
            u"AI-minnet är synkat · "_s + fixedText(receipt.aiCostSek.value_or(0), 3) + u" kr"_s);
}

void AiChat::clearQuestion()
{
    question.clear();
    m_imageIds.clear();
    inventory = {};
    // The document search has to be chosen anew for each question; a choice of Web stays.
    setUses(Source::Documents, false);
}

qint64 AiChat::elapsedSeconds() const
{
    // Whole seconds, cut off and not rounded: 2.9 s counts as 2.
    return std::chrono::duration_cast<std::chrono::seconds>(nowUtc() - m_started).count();
}

} // namespace dizur
