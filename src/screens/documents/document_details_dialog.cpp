/*
 * Builds the dialog for one document from its own copy of it: type badge, facts, offline commands,
 * stock links and web sources. A command button carries nothing out itself; the action that
 * command() makes calls finish() with a kind and, for Detach, the link concerned. The condition
 * m_canAct is passed on to the buttons, so the caller's state decides which of them can be
 * pressed.
 */
#include "screens/documents/document_details_dialog.h"

#include "widgets/kit/kit.h"

namespace dizur {

using Kind = DocumentCommand::Kind;

// Both parameters are moved from before the body runs, so the body reads the members only.
DocumentDetailsDialog::DocumentDetailsDialog(TechnicalDocument document, Condition canAct)
    : m_document(std::move(document)), m_canAct(std::move(canAct))
{
    setTitle(m_document.title());
    setSize(568);
    setContent(column({
        badge(m_document.typeLabel()),
        facts(),
        column({textButton(u"Revisionshistorik"_s, Icon::History, command(Kind::Revisions)).dense(), offlineButtons()})
            .gap(0)
            .enabledWhen(m_canAct),
        divider(),
        links(),
        divider(),
        sources(),
        caption(u"Filens tillgänglighet har inte kontrollerats i denna vy."_s),
    }));
    setActions({
        cancelButton(u"Stäng"_s),
        textButton(u"Redigera uppgifter"_s, command(Kind::Edit))
            .enabledWhen(m_canAct)
            .enabledWhen(m_document.hasMetadataToken()),
        filledButton(u"Öppna PDF"_s, Icon::OpenInNew, command(Kind::Open)).enabledWhen(m_canAct),
    });
}

// The captures are copies: link is often the temporary made for the default argument, which is
// gone long before the button is pressed.
Action DocumentDetailsDialog::command(Kind kind, const DocumentLink& link)
{
    return [this, kind, link] { finish({kind, link}); };
}

View DocumentDetailsDialog::facts() const
{
    // An empty value drops its whole line, label included, so a document that has nothing but
    // revision B shows just "Revision: B".
    const auto line = [](const QString& label, const QString& value) {
        return onlyIf(!value.isEmpty(), text(label + u": "_s + value).selectable());
    };
    return column().gap(2).of({
        line(u"Tillverkare"_s, m_document.manufacturer()),
        line(u"Modell"_s, m_document.model()),
        line(u"Språk"_s, m_document.language()),
        line(u"Revision"_s, m_document.revision()),
        line(u"Storlek (byte)"_s, m_document.sizeText()),
        line(u"SHA-256"_s, m_document.sha256()),
    });
}

View DocumentDetailsDialog::offlineButtons()
{
    const auto button = [this](const QString& label, Icon icon, Kind kind) {
        return textButton(label, icon, command(kind)).dense();
    };
    // Whether a local PDF exists is not looked up here. Two labels tell the user that they need
    // one, and the column itself asks only for a valid version.
    const Views buttons{
        button(u"Hämta/uppdatera offline-PDF och metadata"_s, Icon::Download, Kind::SaveOffline),
        button(u"Hämta revisionshistorik offline (kräver lokal PDF)"_s, Icon::Update, Kind::SaveOfflineRevisions),
        button(u"Hämta/uppdatera sidtext (kräver lokal PDF)"_s, Icon::TextSnippet, Kind::SaveOfflinePageText),
        button(u"Öppna lokal PDF"_s, Icon::OfflinePin, Kind::OpenOffline),
    };
    return column(buttons).gap(0).enabledWhen(m_document.hasValidVersion());
}

// Each link row puts its own link into the Detach command, which is how the receiver knows which
// one to remove. The attach button is there with or without links.
View DocumentDetailsDialog::links()
{
    Views rows{
        title(u"Lagerkopplingar"_s),
        onlyIf(m_document.links().isEmpty(), text(u"Fristående dokument"_s).muted()),
        textButton(u"Koppla lagerposter"_s, Icon::AddLink, command(Kind::Attach)).dense().enabledWhen(m_canAct),
    };
    for (const DocumentLink& link : m_document.links()) {
        rows.push_back(row({
            text(link.itemText() + u" – "_s + (link.isCurrent() ? u"Aktuell"_s : u"Behöver granskas"_s)).grow(),
            iconButton(Icon::LinkOff, u"Ta bort lagerkoppling"_s, command(Kind::Detach, link))
                .dense()
                .enabledWhen(m_canAct)
                .enabledWhen(link.isRemovable()),
        }));
    }
    return column(rows).gap(4);
}

View DocumentDetailsDialog::sources() const
{
    Views lines{title(u"Källor"_s)};
    if (m_document.sources().isEmpty())
        lines.push_back(text(u"Ingen registrerad webbkälla"_s).muted());
    for (const QString& source : m_document.sources())
        lines.push_back(text(source).selectable());
    return column(lines).gap(4);
}

} // namespace dizur
