/*
 * Builds the chat list straight from workspace.aiMessages, one bubble per message. A bubble stacks
 * the text, a provenance line, a sources button where the answer has one, and the time. What must
 * survive scrolling, the scroll position and the opened stock blocks, sits in the workspace's
 * HistoryState area and not in the views. A tap on the sources button hands the message id to
 * showDocumentCitations.
 */
#include "screens/projects/assistant/ai_history.h"

#include "screens/projects/assistant/ai_chat.h"
#include "screens/projects/assistant/document_citations.h"
#include "screens/projects/project_views.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

/// Outlives the bubbles, which the list drops as they leave the screen.
struct HistoryState {
    ScrollHandle scroll;
    // Keyed by place in aiMessages. A std::map leaves its values where they are when others are
    // added, so the reference that questionBody gets to one flag stays valid while more bubbles
    // are built.
    std::map<qsizetype, bool> openBlocks;
};

// Splits the question around its attached stock block, which goes behind an expander so that the
// user's own words stay readable. Without a block the text is shown whole.
View questionBody(const QString& content, bool& blockIsOpen)
{
    const FoldedQuestion question = FoldedQuestion::of(content);
    if (question.block.isEmpty())
        return text(content).selectable();
    const auto block = [question] { return text(question.block).size(12).selectable(); };
    return column().gap(4).of({
        text(question.before).selectable(),
        expander(listRow(u"Visa bifogat lagerunderlag"_s).dense().leading(Icon::Inventory2), block).open(blockIsOpen),
        text(question.after).selectable(),
    });
}

View provenanceLine(ProjectWorkspace& workspace, const ProjectAiMessage& message, qsizetype index)
{
    const auto provenance = [&workspace, message, index] {
        // The receipt belongs to the newest message: with 5 messages index 4 gets it, and gets
        // nullopt instead once a sixth has arrived.
        const bool isLast = index == workspace.aiMessages.size() - 1;
        return aiReplyProvenance(message, isLast ? workspace.area<AiChat>().receipt() : std::nullopt);
    };
    return caption(provenance)
        .selectable()
        .tooltip(u"Modell-ID enligt Tryvos server, inte en oberoende bekräftelse från AI-leverantören. Äldre "
                 "meddelanden utan sparad metadata märks inte upp."_s);
}

View timeLabel(const ProjectAiMessage& message)
{
    const std::optional<Timestamp> time = message.time();
    if (!time)
        return {};
    return caption(time->format(u"HH:mm"))
        .selectable()
        .tooltip(time->format(u"yyyy-MM-dd 'kl' HH:mm:ss"))
        .align(Qt::AlignRight);
}

View bubble(ProjectWorkspace& workspace, const ProjectAiMessage& message, qsizetype index)
{
    const bool own = message.isFromUser();
    const View content = column().gap(4).of({
        own ? questionBody(message.content(), workspace.area<HistoryState>().openBlocks[index])
            : text(message.content()).selectable(),
        provenanceLine(workspace, message, index),
        sourcesButton(workspace, message),
        timeLabel(message),
    });
    const View body = panel(content)
                          .background(own ? Tone::PrimaryContainer : Tone::SurfaceHigh)
                          .radius(14)
                          .padding({14, 10})
                          .maxWidth(720)
                          .align(own ? Qt::AlignRight : Qt::AlignLeft);
    return column({body}).padding(own ? Insets(48, 0, 0, 0) : Insets(0, 0, 48, 0));
}

} // namespace

View sourcesButton(ProjectWorkspace& workspace, const ProjectAiMessage& message)
{
    // The id must be an integer because the citations are looked up by it; questions and
    // unnumbered answers get an empty view.
    if (!message.isFromAssistant() || !message.id().isInt())
        return {};
    const auto show = [&workspace, id = message.id().asInt()] { return showDocumentCitations(workspace, id); };
    return textButton(u"Dokumentkällor"_s, Icon::MenuBook, show).dense();
}

View aiHistory(ProjectWorkspace& workspace)
{
    const auto messageRow = [&workspace](const ProjectAiMessage& message, qsizetype index) {
        return bubble(workspace, message, index);
    };
    return virtualList(&workspace.aiMessages, messageRow)
        .contentWidth(projectContentWidth)
        .steeredBy(workspace.area<HistoryState>().scroll)
        .empty(emptyState(Icon::Psychology,
            u"Ingen AI-dialog ännu. AI känner till projektets mål och synkade arbetsjournal när du börjar fråga."_s));
}

} // namespace dizur
