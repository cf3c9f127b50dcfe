/*
 * Takes the user from an answer to the PDF it cites. showDocumentCitations checks the
 * preconditions and runs a CitationRequest, which gets the citations from the server or the saved
 * copy, lets the user pick one in CitationsDialog and opens that version. The answer can go away
 * during a wait, so isCurrent is asked again before the next visible step, and once it is false
 * the rest is dropped in silence.
 */
#include "screens/projects/assistant/document_citations.h"

#include "models/projects/project_ai_message.h"
#include "platform/opener.h"
#include "services/documents/offline_document_citations.h"
#include "services/documents/offline_technical_document_cache.h"
#include "services/documents/technical_document_opener.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

using Citations = QList<DocumentCitation>;

// Finishes with the tapped citation as its result; without one, run stops there.
class CitationsDialog : public DialogOf<DocumentCitation> {
public:
    CitationsDialog(const Citations& citations, bool offline)
    {
        const View none = text(u"Inga strukturerade dokumentkällor sparade för detta svar."_s);
        const View rows =
            forEach(citations, [this](const DocumentCitation& citation) { return citationRow(citation); });
        setSize(560);
        setTitle(offline ? u"Tidigare sparade dokumentkällor (offline)"_s : u"Verifierade dokumentkällor"_s);
        setContent(citations.isEmpty() ? none : rows);
        setActions({cancelButton(u"Stäng"_s)});
    }

private:
    View citationRow(const DocumentCitation& citation)
    {
        const QString caveat = citation.needsOcr() ? u" · OCR kan behövas"_s : QString();
        return listRow(u'[' + citation.sourceId() + u"] "_s + citation.title())
            .subtitle(u"Fysisk sida "_s + intText(citation.page()) + caveat)
            .leading(Icon::PictureAsPdf)
            .trailing(Icon::OpenInNew)
            .onTap([this, citation] { finish(citation); });
    }
};

class CitationRequest {
public:
    CitationRequest(ProjectWorkspace& workspace, Id messageId)
        : m_workspace(workspace), m_messageId(messageId), m_offline(workspace.isOffline())
    {
    }

    bool isCurrent() const
    {
        const auto isTheAnswer = [this](const ProjectAiMessage& message) {
            return message.isFromAssistant() && message.id() == m_messageId;
        };
        return m_workspace.page.isShown() && m_workspace.isOffline() == m_offline
            && std::ranges::any_of(m_workspace.aiMessages, isTheAnswer);
    }

    void say(const QString& message) const
    {
        if (isCurrent())
            m_workspace.page.showMessage(message);
    }

    Task<> run() const
    {
        // Has no value only offline, when nothing was saved for this answer. Online it is a list,
        // perhaps an empty one, and the dialog then says so.
        const std::optional<Citations> citations = m_offline
            ? OfflineDocumentCitations::load(m_workspace.settings(), m_workspace.projectId(), m_messageId)
            : co_await fetchAndKeep();
        if (!citations)
            co_return say(u"Inga lokalt sparade källor. Öppna dokumentkällorna online först."_s);
        if (!isCurrent())
            co_return;
        const auto chosen = co_await m_workspace.page.open<CitationsDialog>(*citations, m_offline);
        if (!chosen || !isCurrent())
            co_return;
        // False means that the request ended quietly, so nothing is said about a PDF.
        if (co_await (m_offline ? openStored(chosen->version()) : openFromServer(chosen->version())))
            say(u"PDF öppnad. Gå till fysisk sida "_s + intText(chosen->page()) + u" i PDF-läsaren."_s);
    }

private:
    Task<Citations> fetchAndKeep() const
    {
        const Id project = m_workspace.projectId();
        const JsonList rows = co_await m_workspace.api().projects().projectDocumentCitations(project, m_messageId);
        // A failed save is told but does not stop the request: the rows are already here and can
        // be listed without the saved copy.
        try {
            OfflineDocumentCitations::save(
                m_workspace.settings(), project, m_messageId, rows, [this] { return isCurrent(); });
        } catch (const Error&) {
            say(u"Källorna kunde inte sparas för offlinebruk."_s);
        }
        co_return records<DocumentCitation>(rows);
    }

    Task<bool> openFromServer(DocumentVersion version) const
    {
        return TechnicalDocumentOpener::open(
            m_workspace.api(), version, [this] { return isCurrent(); }, *m_workspace.settings().userId);
    }

    Task<bool> openStored(DocumentVersion version) const
    {
        const OfflineTechnicalDocumentCache cache(m_workspace.settings());
        const std::optional<QString> file = co_await cache.verifiedFile(version);
        // Finding the file took time, and no PDF may pop up over a page that has moved on. This
        // comes before the test for a missing file, so that a dropped request raises no error.
        if (!isCurrent())
            co_return false;
        if (!file)
            throw Error::state(u"Dokumentet saknar verifierad offlinekopia."_s);
        Opener::get().openFile(*file);
        co_return true;
    }

    ProjectWorkspace& m_workspace;
    Id m_messageId;
    // The mode at the start, never updated. isCurrent compares the workspace with it, so going on-
    // or offline midway ends the request instead of mixing saved citations with server files.
    bool m_offline;
};

} // namespace

Task<> showDocumentCitations(ProjectWorkspace& workspace, Id messageId)
{
    const CitationRequest request(workspace, messageId);
    // The userId is tested here because openFromServer dereferences it without a check.
    if (!workspace.isServer() || !workspace.settings().userId || workspace.projectId() <= 0 || !request.isCurrent())
        co_return;
    // Errors from the fetch, the saved copy or the opening end here as one message, which say
    // drops if the answer is gone.
    if (co_await failureOf(request.run()))
        request.say(u"Dokumentkällan eller dess original-PDF saknas eller kunde inte verifieras."_s);
}

} // namespace dizur
