/*
 * Asks the user what may go along with a question to the assistant: which pictures, the stock
 * text, the words for a document search, and the use of Radov. Each function opens its dialog over
 * the given surface and returns a task with the answer. Nothing is sent or stored here; AiChat
 * acts on the answers, and takes a refusal of any but the picture choice as a reason not to send.
 */
#include "screens/projects/assistant/ai_dialogs.h"

#include "core/lists.h"
#include "screens/projects/project_views.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

// Works on its own copy of the choice, which reaches the caller only through finish(). Cancelling
// therefore changes nothing outside.
class AiImageDialog : public DialogOf<QList<Id>> {
public:
    // m_offered copies the member and not the parameter, which has been moved from by then. This
    // needs m_chosen to be declared before m_offered, as members are initialised in that order.
    AiImageDialog(const ProjectSession& session, QList<Id> chosen)
        : m_session(session), m_chosen(std::move(chosen)), m_offered(m_chosen)
    {
        // Leaves out pictures without an id. imageCard() relies on this when it dereferences the
        // id.
        const ProjectImages images = filtered(session.images, &ProjectImage::id);
        // A lambda, so that the number on the button follows each tap.
        const auto useLabel = [this] { return u"Använd "_s + imageCountText(m_chosen.size()); };
        setSize(860, 620);
        setTitle(u"Välj projektbilder till AI"_s);
        setBody(virtualList(images, [this](const ProjectImage& image) { return imageCard(image); })
                .columns(190)
                .padding({24, 8}));
        setActions({cancelButton(), filledButton(useLabel, [this] { finish(m_chosen); })});
    }

    /// The pictures chosen or taken away, as the cards show them.
    bool hasUnsavedInput() const override { return m_chosen != m_offered || Dialog::hasUnsavedInput(); }

private:
    View imageCard(const ProjectImage& image)
    {
        // The handlers below keep the id by value and look it up in m_chosen each time, so a card
        // needs no state of its own.
        const Id id = *image.id();
        const Condition chosen = [this, id] { return m_chosen.contains(id); };
        const View mark = panel(icon([chosen] { return chosen() ? Icon::Check : Icon::Add; }).size(18))
                              .background([chosen] { return chosen() ? Tone::Primary : Tone::SurfaceHighest; })
                              .radius(14)
                              .padding(5);
        const View thumbnail = stack({
            picture(projectThumbnail(m_session, image, 420)).cover().radius(8).height(130),
            padded(6, mark).align(Qt::AlignTop | Qt::AlignRight),
        });
        // A picture that was sent before is only marked as such and can be chosen again.
        const QString kind = image.kind() + (image.wasSentToAi() ? u" · redan analyserad"_s : QString());
        return card(column({thumbnail, text(image.caption(u"Projektbild"_s)).lines(2), caption(kind)}).gap(4))
            .padding(8)
            .border([chosen] { return chosen() ? Tone::Primary : Tone::OutlineVariant; })
            .onTap([this, id] { toggle(id); });
    }

    void toggle(Id id)
    {
        // With 4 and 7 chosen, a tap on 4 leaves 7, and a second tap gives 7, 4: the order is that
        // of choosing. This differs from the 4, 7 at the start, so it counts as unsaved input.
        if (!m_chosen.removeOne(id))
            m_chosen.append(id);
    }

    // Held by reference, so the session must outlive the dialog.
    const ProjectSession& m_session;
    QList<Id> m_chosen;
    const QList<Id> m_offered; ///< the pictures chosen when it opened
};

} // namespace

Task<std::optional<QList<Id>>> selectAiImages(ProjectWorkspace& workspace, QList<Id> chosen)
{
    // No value means that the dialog was left without accepting, which is not the same as an empty
    // list.
    return workspace.page.open<AiImageDialog>(workspace, std::move(chosen));
}

Task<bool> confirmAiInventoryMessage(Surface& opener, QString message)
{
    // Shows the whole message, question and stock text together, as approvedRequest() has put it
    // into the request.
    return ask(opener,
        {.title = u"Granska underlaget till AI"_s,
            .message = u"Bara de valda lagerartiklarna skickas med frågan. AI-anropet går via serverns befintliga "
                       "budgetkontroller. Saldon kan vara inaktuella."_s,
            .content = card(text(message).selectable()).background(Tone::SurfaceLowest).padding(12),
            .accept = u"Skicka fråga och underlag"_s,
            .width = 720});
}

Task<std::optional<QString>> confirmDocumentQuery(Surface& opener)
{
    // The text field writes here and canAccept reads it while the dialog is open. That is why this
    // function awaits the answer itself: the string has to stay alive in its frame.
    QString words;
    const bool accepted = co_await ask(opener,
        {.title = u"Dokumentunderlag för denna fråga"_s,
            .message = u"Ange några tekniska sökord. Upp till åtta dokumentutdrag kan skickas till vald AI-modell. "
                       "Svaret och källorna sparas i projektets AI-historik men återanvänds inte automatiskt i senare "
                       "AI-anrop. Webbsökning är avstängd för detta anrop."_s,
            .content = textField(u"Sökord, t.ex. NE555 timer"_s, words).maxLength(256).autofocus(),
            .accept = u"Använd dokumentunderlag"_s,
            .canAccept = [&] { return !isBlank(words); },
            .acceptsOnEnter = true,
            .width = 560});
    // A refusal gives no value, and approvedRequest() then drops the whole question instead of
    // sending it without documents.
    co_return accepted ? nonBlank(words) : std::nullopt;
}

Task<bool> confirmRadovRequest(Surface& opener, QString model)
{
    // The model is named in the text, so that the user approves a particular one; AiChat passes
    // the name it last read from the server.
    return confirm(opener, u"Godkänn fördjupad analys med Radov"_s,
        u"Du väljer att göra just denna fråga med Radov ("_s + model
            + u"). Servern kontrollerar Tryvos budget och reserverar normalt 7 kr innan anropet. Reservationen är inte "
              "ett fast pristak för ett enskilt anrop; verklig kostnad beror på förbrukningen. Ingen automatisk "
              "upptrappning görs."_s,
        u"Godkänn Radov för denna fråga"_s);
}

} // namespace dizur
