/*
 * Shows the installed version and, in server mode, looks for a newer one and carries out the
 * update. check() runs silently at start and when the server returns after a failure, and with
 * dialogs when the card is tapped. A tap that finds something newer goes on to offerUpdate(): the
 * offer, the progress dialog that installs, and a message if that failed. m_installed and m_latest
 * feed hasNewer(), which picks the icon, the status text and the dialog.
 */
#include "screens/settings/version_card.h"

#include "core/build_settings.h"
#include "services/api/server_reachability.h"
#include "services/update/update_service.h"
#include "services/update/windows_update_service.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

struct WindowsUpdateUiState {
    QString message = u"Hämtar uppdateringen…"_s;
    // Empty when the share done is not known: line() then gives the message alone.
    std::optional<double> fraction = 0;

    QString line() const
    {
        // A fraction of 0.426 becomes 42.6 and reads "43 %"; one of 1.2 is held to "100 %".
        return fraction ? message + u' ' + intText(qRound(std::clamp(*fraction, 0.0, 1.0) * 100)) + u" %"_s : message;
    }
};

View besideIcon(Icon symbol, Tone tone, const QString& message)
{
    return row({icon(symbol).size(32).color(tone).align(Qt::AlignTop), text(message).selectable().grow()}).gap(16);
}

/// Answers only when the user wants the update.
class UpdateOfferDialog : public DialogOf<bool> {
public:
    UpdateOfferDialog(const QString& installed, const DizurUpdateInfo& info)
    {
        const QString size = info.sizeText ? u"Storlek: "_s + *info.sizeText + u'\n' : QString();
        // size brings its own line break, so without a size text its line disappears whole, and
        // the blank line before the last paragraph stays.
        const QString message = u"Installerad: "_s + installed + u"\nNy version: "_s + info.version + u'\n' + size
            + u"\nPaketet hämtas och verifieras. Dizur stängs, uppdateras och startas sedan om automatiskt."_s;
        setTitle(u"Uppdatera till "_s + info.version + u'?');
        setContent(besideIcon(Icon::SystemUpdateAlt, Tone::Primary, message));
        // Only the update button gives an answer, so offerUpdate() tests whether there is one, not
        // what it says.
        setActions(
            {cancelButton(u"Inte nu"_s), filledButton(u"Uppdatera nu"_s, Icon::Download, [this] { finish(true); })});
    }
};

/// Runs the update, and cannot be closed meanwhile. It answers only with a failure: success ends the program.
class UpdateProgressDialog : public DialogOf<Error> {
public:
    UpdateProgressDialog(UpdateService service, DizurUpdateInfo info)
        : m_service(std::move(service)), m_info(std::move(info))
    {
        setSize(390);
        // The installation runs inside this dialog's start() and reports into its members, so the
        // dialog has to stay until it ends.
        setDismissible(false, false);
        setTitle(u"Uppdaterar till "_s + m_info.version);
        setContent(column().gap(12).of({
            text([this] { return m_progress.line(); }),
            progressBar(&m_progress.fraction),
            caption(u"Stäng inte Dizur medan uppdateringen förbereds."_s),
        }));
    }

protected:
    Task<> start() override
    {
        const auto report = [this](const QString& message, std::optional<double> fraction) {
            m_progress = {message, fraction};
            // The text and the bar read m_progress for themselves; this tells the dialog that it
            // has changed.
            stateChanged();
        };
        // failureOf() hands a thrown error back as a value, so it becomes the dialog's answer
        // instead of escaping from start().
        if (const auto failure = co_await failureOf(m_service.installWindowsUpdate(m_info, report)))
            finish(*failure);
    }

private:
    UpdateService m_service;
    DizurUpdateInfo m_info;
    WindowsUpdateUiState m_progress;
};

class VersionCard : public Section {
public:
    explicit VersionCard(const QString& serverUrl) : m_service(serverUrl)
    {
        // The icon gives way to the spinner while a check runs, so the two are not shown together.
        const View mark = icon([this] { return hasNewer() ? Icon::SystemUpdateAlt : Icon::ChevronRight; })
                              .size(22)
                              .hiddenWhen(m_checking);
        const RowView entry = listRow([this] { return u"Version "_s + m_installed.value_or(u"kontrollerar…"_s); })
                                  .leading(Icon::Info)
                                  .subtitle(&m_status)
                                  .trailing(spinner(20).visibleWhen(m_checking))
                                  .trailing(mark);
        setBody(entry.asCard().onTap([this] { return check(false); }));
        // The shell has found the server again: a check that failed, reached or not, is made again.
        reloadWhenChanged(*this, [] { return serverReturns(); }, [this] { return m_failed ? check(true) : ready(); });
    }

protected:
    Task<> start() override { return check(true); }

private:
    // False until both versions are known; the order of the tests keeps an empty one from being
    // dereferenced.
    bool hasNewer() const { return m_latest && m_installed && UpdateService::isNewer(m_latest->version, *m_installed); }

    Task<> check(bool silent)
    {
        // The flag is held to the end of check(), including the dialogs it waits for, so neither a
        // tap nor a returning server starts a second check or offer meanwhile.
        if (m_checking)
            co_return;
        const auto checking = m_checking.hold();
        // A silent check leaves the standing text until it has a result.
        if (!silent)
            m_status = u"Söker efter uppdatering…"_s;
        try {
            // Known without the server, and no longer "kontrollerar…" when the server cannot say what is newer.
            m_installed = co_await WindowsUpdateService::installedExeVersion();
            m_failed = false;
            // Assigned only once the answer has come: a check that throws leaves the earlier info
            // in m_latest, and hasNewer() still goes by it.
            m_latest = co_await m_service.check();
            m_status =
                hasNewer() ? u"Ny version "_s + m_latest->version + u" finns"_s : u"Du använder senaste versionen"_s;
            // Both versions are set by now, which offerUpdate() and tellUpToDate() rely on when
            // they dereference them. A failed installation comes back as a dialog's answer and is
            // told by tellFailure(), so it does not reach the catch below or set m_failed.
            if (!silent)
                co_await (hasNewer() ? offerUpdate(*m_latest) : tellUpToDate());
        } catch (const Error& error) {
            // The reason goes only to the snack bar of a check that the user asked for.
            m_failed = true;
            m_status = u"Kunde inte kontrollera versionen"_s;
            if (!silent)
                showMessage(error.text());
        }
    }

    Task<> tellUpToDate()
    {
        return inform(*this, u"Dizur är uppdaterad"_s,
            u"Installerad version: "_s + *m_installed + u"\nSenaste version: "_s + m_latest->version, u"OK"_s);
    }

    Task<> offerUpdate(DizurUpdateInfo info)
    {
        if (!co_await open<UpdateOfferDialog>(*m_installed, info))
            co_return;
        if (const auto failure = co_await open<UpdateProgressDialog>(m_service, info))
            co_await tellFailure(*failure);
    }

    Task<bool> tellFailure(const Error& failure)
    {
        const QString advice = u"Den installerade versionen har lämnats orörd. Försök igen när nätverket är stabilt. "
                               "Om felet återkommer, kontrollera Dizur_update.log på skrivbordet."_s;
        const View content = besideIcon(Icon::ErrorOutline, Tone::Error, failure.text() + u"\n\n"_s + advice);
        return ask(*this, {.title = u"Uppdateringen kunde inte slutföras"_s, .content = content, .cancel = {}});
    }

    UpdateService m_service;
    std::optional<DizurUpdateInfo> m_latest;
    std::optional<QString> m_installed;
    QString m_status = u"Klicka för att söka efter uppdatering"_s;
    bool m_failed = false; ///< the last check found no answer to show
    BusyFlag m_checking;
};

} // namespace

View versionCard(const AppSettings& settings)
{
    // The card's update service is made from the server address. A local profile gets a plain row
    // with the version built into the program, which cannot be tapped and checks nothing.
    if (settings.isServer())
        return make<VersionCard>(settings.serverUrl);
    return listRow(u"Version "_s + build::version).leading(Icon::Info).subtitle(u"Dizur "_s + build::version).asCard();
}

} // namespace dizur
