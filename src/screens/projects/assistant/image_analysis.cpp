/*
 * Sends one picture with a question to the project's AI and shows the reply. The question is
 * either built from the journal note tied to the picture or typed by the user; a typed one whose
 * turn fails is kept in the workspace's UnansweredQuestions and filled in next time. The workspace
 * is held busy from the moment the question is settled, not while the user is still choosing.
 */
#include "screens/projects/assistant/image_analysis.h"

#include "core/lists.h"
#include "models/projects/project_ai_message.h"
#include "screens/projects/assistant/ai_session.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

enum class QuestionSource { Note, Own };

/// By picture, the own question that was sent without an answer, offered again as it was typed.
struct UnansweredQuestions {
    QHash<Id, QString> byImage;
};

// Empty when the picture has no entry, the entry is not in the log or its text is only whitespace;
// chooseQuestion reads that as no note.
QString noteOf(const ProjectImage& image, const QList<JournalEntry>& log)
{
    const std::optional<Id> entryId = image.logEntryId();
    const auto entry = firstWhere(log, [&](const JournalEntry& each) { return entryId && each.id() == entryId; });
    return entry ? trim(entry->text()) : QString();
}

// The field edits this coroutine's own copy of the question, which is read once the dialog has
// closed. Cancelling drops the edits.
Task<std::optional<QString>> askOwnQuestion(Surface& page, QString question)
{
    const View field =
        textArea({}, question, 3, 7).hint(u"T.ex. Är den här lödningen dålig? Vad bör jag mäta?"_s).autofocus();
    const bool accepted = co_await ask(
        page, {.title = u"Egen fråga till AI"_s, .content = field, .accept = u"Analysera"_s, .width = 560});
    co_return accepted ? nonBlank(question) : std::nullopt;
}

QString notePrompt(const QString& note)
{
    return u"Analysera den bifogade bilden utifrån denna anteckning i arbetsjournalen:\n\n"_s + note
        + u"\n\nVad ser du, vilka slutsatser är rimliga och vad bör jag kontrollera härnäst?"_s;
}

Task<std::optional<QString>> chooseQuestion(Surface& page, QString note, QString unanswered)
{
    // Without a note the own question is the sole choice; with one, both are offered and the note
    // comes first.
    QList<Option<QuestionSource>> sources{{QuestionSource::Own, u"Egen fråga"_s}};
    QString message = u"Bilden saknar segmentanteckning. Skriv en egen kort fråga till AI."_s;
    if (!note.isEmpty()) {
        sources.prepend({QuestionSource::Note, u"Bild + anteckning"_s});
        message =
            u"Vill du skicka bilden tillsammans med anteckningen i arbetssegmentet eller skriva en egen kort fråga?"_s;
    }
    const auto source = co_await choose(page, u"AI-analysera bilden"_s, sources, ChoiceStyle::Buttons, message);
    if (!source)
        co_return std::nullopt;
    if (source == QuestionSource::Own)
        co_return co_await askOwnQuestion(page, unanswered);
    co_return notePrompt(note);
}

} // namespace

Task<> analyzeProjectImage(ProjectWorkspace& workspace, ProjectImage image)
{
    if (!workspace.isOnline() || workspace.busy || !image.id())
        co_return;
    const QString note = noteOf(image, workspace.log);
    const QString unanswered = workspace.area<UnansweredQuestions>().byImage.value(*image.id());
    const std::optional<QString> question = co_await chooseQuestion(workspace.page, note, unanswered);
    // Something else may have made the workspace busy while the dialogs were open, so that check
    // is repeated before busy is held.
    if (!question || workspace.busy)
        co_return;

    const auto busy = workspace.busy.hold();
    const ProjectChatRequest request{.message = question,
        .imageIds = {*image.id()},
        .includeUnsyncedLog = false,
        .analysisMode = tierKey(AiTier::Vave)};
    try {
        const Json response = co_await sendAiTurn(workspace, request);
        // The turn was answered, so a question kept from an earlier failure is not offered again.
        workspace.area<UnansweredQuestions>().byImage.remove(*image.id());
        co_await workspace.load();
        const QString answer = response["answer"].text(u"Ingen analys returnerades."_s);
        co_await ask(workspace.page,
            {.title = u"AI-analys"_s, .message = answer, .accept = u"Stäng"_s, .cancel = {}, .width = 720});
    } catch (const Error& error) {
        // A prompt made from the note can be built again and is not kept. The text is compared
        // because chooseQuestion does not pass back which source was chosen.
        if (*question != notePrompt(note))
            workspace.area<UnansweredQuestions>().byImage.insert(*image.id(), *question);
        workspace.page.showMessage(error.text());
    }
}

} // namespace dizur
