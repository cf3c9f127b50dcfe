/*
 * Runs a diagnosis of the server address and shows it as a headline, four result rows and a text
 * of advice. The cards are built once, in the constructor, and read m_diagnosis through pointers
 * and callbacks, so check() has only to replace its value. A check runs when the page starts, from
 * the refresh button, and when the app's shared reachability contradicts the API result on show.
 */
#include "screens/settings/server_status_screen.h"

#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"

#include <QUrl>

namespace dizur {
namespace {

// The row's callbacks keep result, so it must outlive the row. The callers pass members of
// m_diagnosis, whose addresses hold when a new diagnosis is assigned over the old.
View resultRow(Icon symbol, const QString& name, const CheckResult* result)
{
    const auto color = [result] {
        // passed has three states: empty gives the outline tone, true success and false error. The
        // dereference is reached only when there is a value.
        return !result->passed ? Tone::Outline : *result->passed ? Tone::Success : Tone::Error;
    };
    const auto mark = [result] {
        return !result->passed ? Icon::Help : *result->passed ? Icon::CheckCircle : Icon::Cancel;
    };
    return listRow(name)
        .leading(icon(symbol).color(color))
        .below(caption(&result->text).size(13).selectable())
        .trailing(icon(mark).color(color))
        .padding({16, 12});
}

} // namespace

ServerStatusScreen::ServerStatusScreen(const AppSettings& settings) : m_address(settings.serverUrl)
{
    setTitle(u"Dizur-server"_s);
    setActions({iconButton(Icon::Refresh, u"Kontrollera igen"_s, [this] { return check(); }).busyWhile(m_checking)});
    const View advice = text([this] { return orElse(m_diagnosis.advice(), u"Kontrollerar…"_s); }).selectable();
    setBody(scrollable().contentWidth(820).of(column({summaryCard(), resultsCard(), card(advice)}).gap(12)));
    // What the shell's checks and the requests meet moves the sidebar; this page follows, so the two never disagree.
    bind(Value<std::optional<bool>>([] { return serverReachable(); }), [this](std::optional<bool> reachable) {
        // Only a contradiction starts a check: an API result of false while the shell reports true
        // does, two equal values do not. An unknown value on either side is no contradiction, and
        // a check already running brings its own answer.
        if (reachable && m_diagnosis.api.passed && *m_diagnosis.api.passed != *reachable && !m_checking)
            run(check());
    });
}

View ServerStatusScreen::summaryCard()
{
    // An empty passed is not equal to true, so the callbacks below ask checked() first to tell
    // "not yet known" from "offline".
    const auto online = [this] { return m_diagnosis.api.passed == true; };
    const auto checked = [this] { return m_diagnosis.api.passed.has_value(); };
    const auto lastContact = [this] {
        const std::optional<Timestamp>& time = m_diagnosis.lastContact;
        return u"Senaste lyckade kontakt: "_s
            + (time ? time->toLocal().format(u"yyyy-MM-dd HH:mm:ss") : u"Ingen lyckad kontakt sparad"_s);
    };
    // Radius 7 on a 14 by 14 panel makes a circle; with 5 on each side it takes up 24 in width.
    const View dot = panel()
                         .background([online, checked] {
                             return !checked() ? Tone::Outline : online() ? Tone::Success : Tone::Error;
                         })
                         .radius(7)
                         .sized(14, 14);
    // As wide as the icons of the rows below, so that the texts line up.
    return card(row().gap(14).of({
        padded({5, 0}, dot),
        column().gap(2).grow().of({
            title([online, checked] {
                return !checked() ? u"Kontrollerar servern…"_s : online() ? u"Server online"_s : u"Server offline"_s;
            }),
            text(m_address).selectable(),
            caption(lastContact),
        }),
    }));
}

View ServerStatusScreen::resultsCard()
{
    return card().padding(0).of(column().gap(0).of({
        resultRow(Icon::Wifi, u"Enhetens nätverk"_s, &m_diagnosis.network),
        divider(),
        resultRow(Icon::Dns, u"DNS · "_s + QUrl(m_address).host(), &m_diagnosis.dns),
        divider(),
        resultRow(Icon::Lock, u"HTTPS"_s, &m_diagnosis.https),
        divider(),
        resultRow(Icon::Api, u"API · /health"_s, &m_diagnosis.api),
    }));
}

Task<> ServerStatusScreen::start()
{
    // Only start() puts the unchecked diagnosis in place. A repeated check keeps the earlier
    // results on show until the new ones arrive.
    m_diagnosis = ServerDiagnosis::unchecked();
    return check();
}

Task<> ServerStatusScreen::check()
{
    const auto checking = m_checking.hold();
    m_diagnosis = co_await ServerDiagnosis::run(m_address);
}

} // namespace dizur
