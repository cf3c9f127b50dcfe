/*
 * Keeps what the server reported about one turn and words it for the chat. fromServerResponse()
 * fills a receipt, line() sums it up, and aiReplyProvenance() labels a single message, borrowing
 * from the receipt when matchesAssistantMessage() ties the two together.
 */
#include "models/projects/project_ai_turn.h"

#include "core/text.h"

namespace dizur {
namespace {

QString modelPart(const QString& model)
{
    return model.isEmpty() ? QString() : u" · begärd modell: "_s + model;
}

QString costPart(std::optional<double> cost)
{
    return cost ? u" · kostnad ca "_s + fixedText(*cost, 4) + u" kr"_s : QString();
}

} // namespace

ProjectAiTurnReceipt ProjectAiTurnReceipt::fromServerResponse(qint64 elapsedSeconds, const Json& response)
{
    return {.answer = response["answer"].rowText(),
        .assistantMode = response["assistant_mode"].rowText(),
        .model = response["model"].rowText(),
        .elapsedSeconds = elapsedSeconds,
        .aiCostSek = response["ai_cost_sek"].optNumber(),
        .assistantMessageId = response["assistant_message_id"].optTruncated()};
}

QString ProjectAiTurnReceipt::assistantLabel() const
{
    const std::optional<AiTier> tier = tierFromKey(assistantMode);
    return tier ? tierName(*tier) : u"AI (läge ej rapporterat)"_s;
}

bool ProjectAiTurnReceipt::matchesAssistantMessage(const ProjectAiMessage& message) const
{
    if (!message.isFromAssistant())
        return false;
    // A reported id settles the matter: a message with the same text but another id does not
    // match.
    if (assistantMessageId)
        return message.id().optTruncated() == assistantMessageId;
    // Without the check for empty, a receipt with no answer would match any assistant message that
    // has no content.
    return !answer.isEmpty() && message.content() == answer;
}

QString ProjectAiTurnReceipt::line() const
{
    return u"Senaste anropet: "_s + assistantLabel() + modelPart(model) + u" · "_s + intText(elapsedSeconds) + u" s"_s
        + costPart(aiCostSek);
}

QString aiReplyProvenance(const ProjectAiMessage& message, const std::optional<ProjectAiTurnReceipt>& receipt)
{
    // A receipt for another message is swapped for an empty one, so the fallbacks below find
    // nothing in it to borrow.
    const ProjectAiTurnReceipt turn =
        receipt && receipt->matchesAssistantMessage(message) ? *receipt : ProjectAiTurnReceipt();
    const QString model = orElse(message.model(), turn.model);
    if (!message.isFromAssistant() || model.isEmpty())
        return {};
    // A missing or unknown mode counts as Vurod, which is written plainly as "AI", so the label
    // does not claim a tier that was never reported.
    const AiTier tier = tierFromKey(orElse(message.assistantMode(), turn.assistantMode)).value_or(AiTier::Vurod);
    return (tier == AiTier::Vurod ? u"AI"_s : tierName(tier)) + modelPart(model) + costPart(turn.aiCostSek);
}

} // namespace dizur
