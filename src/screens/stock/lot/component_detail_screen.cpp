/*
 * Builds the page of one lot and runs the operations that start from its title bar and its picture
 * card. The LotModel holds the state: the views read from it, and the actions go through it and
 * leave their failures to its report. While its busy flag is held, the body and the title buttons
 * built here are disabled and a spinner lies over the page. Whether the lot is on the server,
 * local or an offline copy is read when the page is built and decides which parts it gets.
 */
#include "screens/stock/lot/component_detail_screen.h"

#include "screens/stock/lot/lot_deep_identification.h"
#include "screens/stock/lot/lot_edit_dialog.h"
#include "screens/stock/lot/lot_facts.h"
#include "screens/stock/lot/lot_images.h"
#include "screens/stock/lot/lot_quantity.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"
#include "widgets/stock/project_consumption.h"

namespace dizur {
namespace {

View offlineNotice(const QString& serverUrl)
{
    // The text is a function, so the reason for being offline is looked up when the banner reads
    // it and is not fixed when the page is built.
    return banner(Tone::WarningContainer, Icon::CloudOff, [serverUrl] {
        // A refused certificate is not put right by waiting, as a server that is away is.
        return joinSentences(u"OFFLINE – senast synkroniserad läskopia. Saldo visas preliminärt. "
                             u"Uttag och påfyllning sparas i lokal kö tills servern har kvitterat dem."_s,
            offlineReason(serverUrl, {}));
    });
}

View busyLayer()
{
    // Black with an alpha of 85 out of 255, one third, dims the page but leaves it visible under
    // the spinner.
    return panel(spinner().align(Qt::AlignCenter)).background(Color(QColor(0, 0, 0, 85)));
}

} // namespace

ComponentDetailScreen::ComponentDetailScreen(
    AppSettings settings, StockLot lot, std::optional<OfflineComponentDetailData> offline)
    : m_model(*this, std::move(settings), std::move(lot), std::move(offline))
{
    // Read through the model, so that the title follows a name changed in the edit dialog. A lot
    // without a name is called "Komponent".
    setTitle([this] { return orElse(m_model.lot().name(), u"Komponent"_s); });
    if (!m_model.offline())
        setActions(titleActions());
    setBody(stack({view(body()).disabledWhen(m_model.busy()), view(busyLayer()).visibleWhen(m_model.busy())}));
    showsServerReadings();
    // A picture list that could not be read is read again once the shell has found the server again.
    reloadWhenChanged(
        *this, [] { return serverReturns(); },
        [this] { return m_model.imagesFailure().isEmpty() ? ready() : m_model.report(m_model.loadImages()); });
}

Views ComponentDetailScreen::titleActions()
{
    const auto button = [this](Icon glyph, const QString& name, Action action) {
        // Every button made here sends its task through report, so an action such as remove() can
        // simply throw.
        const Action reported = [this, action] { return m_model.report(action()); };
        return iconButton(glyph, name, reported).disabledWhen(m_model.busy());
    };
    // openIdentityScreen dereferences componentId() without asking, so it may run only for a lot
    // that has one. This condition decides when the two buttons that lead there are shown.
    const Condition hasIdentity = [this] { return m_model.canCorrectIdentity(); };
    return {
        onlyIf(m_model.isOnServer(), make<ProjectConsumptionToggle>(m_model.settings())),
        button(Icon::CallSplit, u"Korrigera komponentidentitet"_s,
            [this] { return openIdentityScreen<to::IdentityCorrection>(); })
            .visibleWhen(hasIdentity),
        button(Icon::History, u"Korrigeringshistorik"_s, [this] { return openIdentityScreen<to::IdentityHistory>(); })
            .visibleWhen(hasIdentity),
        button(Icon::Edit, u"Redigera"_s, [this] { return editLot(*this, m_model); }),
        button(Icon::Delete, u"Radera komponent"_s, [this] { return remove(); }),
    };
}

View ComponentDetailScreen::body()
{
    return scrollable().contentWidth(920).of(column().gap(16).of({
        onlyIf(m_model.offline().has_value(), offlineNotice(m_model.settings().serverUrl)),
        pictureCard(),
        lotFacts(*this, m_model),
    }));
}

View ComponentDetailScreen::pictureCard()
{
    // Taken from the model and not from the lot, since offline the two can differ: the lot has the
    // number from the last synchronisation, the model the preliminary balance. The badge follows
    // the latter.
    const auto isOut = [this] { return m_model.quantity() == 0; };
    const auto addImage = [this] { return m_model.report(addLotImage(*this, m_model)); };
    const auto identify = [this] { return m_model.report(identifyLotDeeply(*this, m_model)); };
    const View buttons =
        wrap()
            .alignItems(Qt::AlignTop)
            .of({
                serverOnly(m_model.isOnServer(), outlinedButton(u"Lägg till bild"_s, Icon::AddAPhoto, addImage)),
                onlyIf(m_model.isOnServer(), tonalButton(u"Fördjupa identifiering"_s, Icon::AutoAwesome, identify)),
            });
    const View note =
        caption(u"Använder starkare AI och kan webbsöka efter verifierat artikelnummer, datablad och inköpsställe."_s);
    return card(column().gap(12).of({
        row({title(u"Bilder"_s).grow(), lotQuantityControl(*this, m_model)}),
        badge(u"SLUT I LAGER"_s, Tone::ErrorContainer).align(Qt::AlignRight).visibleWhen(isOut),
        lotImages(*this, m_model),
        onlyIf(!m_model.offline(), column({buttons, onlyIf(m_model.isOnServer(), note)})),
    }));
}

Task<> ComponentDetailScreen::remove()
{
    const QString message = u"Vill du verkligen radera \""_s + orElse(m_model.lot().name(), u"komponenten"_s)
        + u"\" från lagret?\n\nLagerposten och dess sparade bilder tas bort. Åtgärden går inte att ångra."_s;
    if (!co_await confirmDestructive(*this, u"Radera komponent?"_s, message, u"Radera"_s))
        co_return;
    // A removal whose answer was lost leaves the page only if the lot has gone.
    if (const std::optional<Error> failure = co_await failureOf(m_model.remove())) {
        // If the lot is still there, the error goes on to the report around the button's action
        // and the page stays open. If it has gone, the user sees the message and the page ends as
        // after a plain removal.
        if (!m_model.isGone())
            throw *failure;
        showMessage(failure->message());
    }
    finish(true);
}

// The destination type chooses between correction and history. The template can be defined here,
// outside the header, because both of its uses are in titleActions.
template <class IdentityScreen>
Task<> ComponentDetailScreen::openIdentityScreen()
{
    // Held until the coroutine ends, so the page underneath stays busy for as long as the identity
    // screen is open.
    const auto busy = m_model.busy().hold();
    // Once a change has been sent, whatever became of it, the record on this page may be stale.
    if (co_await go(*this, m_model.settings(), IdentityScreen{m_model.lot().id(), *m_model.lot().componentId()}))
        finish(true);
}

} // namespace dizur
