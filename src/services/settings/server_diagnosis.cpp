/*
 * Tests the way to the server in four steps, from the local network through name lookup and HTTPS
 * to the API's health answer. The steps run one at a time and fill a single ServerDiagnosis; the
 * last three go through outcomeOf, which turns an Error into a failed result, so that one broken
 * step does not stop the next. The time of the last good answer is kept in the preferences between
 * runs.
 */
#include "services/settings/server_diagnosis.h"

#include "core/text.h"
#include "platform/clock.h"
#include "platform/network.h"
#include "platform/preferences.h"
#include "services/api/api_request.h"
#include "services/api/api_service.h"
#include "services/api/certificate_refusal.h"

#include <QElapsedTimer>

namespace dizur {
namespace {

// Written by checkApi and read by unchecked; under another key the time already stored would no
// longer be found.
const QString lastContactKey = u"dizur_server_last_success"_s;

QString shortForm(const Error& error)
{
    const QString line = error.text().replace(u'\n', u' ');
    // A text of 130 characters passes whole; from 131 it is cut at 127 and given an ellipsis.
    return line.size() > 130 ? truncate(line, 127) + u'…' : line;
}

Task<CheckResult> outcomeOf(Task<CheckResult> check)
{
    // The check is awaited inside the try, since that is where its Error comes out.
    try {
        co_return co_await check;
    } catch (const Error& error) {
        co_return {false, shortForm(error)};
    }
}

CheckResult checkNetwork()
{
    const QStringList kinds = Network::get().connectionKinds();
    return {!kinds.isEmpty(), orElse(kinds.join(u", "), u"Ingen aktiv anslutning"_s)};
}

Task<CheckResult> checkDns(QString serverUrl)
{
    // Only the host part is looked up, without scheme, port or path. A time-out is an Error, which
    // outcomeOf makes a failed check.
    QStringList addresses = co_await withTimeout(Network::get().lookUp(QUrl(serverUrl).host()), 5s);
    addresses.removeDuplicates();
    co_return {!addresses.isEmpty(), orElse(addresses.join(u", "), u"Inga adresser"_s)};
}

struct TimedAnswer {
    HttpAnswer answer;
    QString summary;
};

Task<TimedAnswer> timedGet(QUrl url)
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    // The check needs the status and a line of the body at most.
    const HttpAnswer answer = co_await HttpClient::send({.url = url,
        .ownConnection = true,
        .totalLimit = 7s,
        .bodyLimit = ApiService::healthAnswerLimit,
        .refusalLimit = ApiService::healthAnswerLimit});
    co_return {answer, u"HTTP "_s + intText(answer.status) + u" · "_s + intText(stopwatch.elapsed()) + u" ms"_s};
}

// Any HTTP answer passes, a 404 or 500 too: this step asks only whether the server can be reached
// over HTTPS. A refused certificate goes out through the pointer as well, so that advice can tell
// it from a server that does not answer.
Task<CheckResult> checkHttps(QString serverUrl, QString* certificateRefusal)
{
    try {
        co_return {true, (co_await timedGet(HttpClient::parseAddress(serverUrl))).summary};
    } catch (const CertificateRefused& refused) {
        *certificateRefusal = refused.message();
        throw;
    }
}

Task<CheckResult> checkApi(QString serverUrl, std::optional<Timestamp>* lastContact)
{
    // setPath replaces the path rather than adding to it: /app becomes /health.
    QUrl url = HttpClient::parseAddress(serverUrl);
    url.setPath(u"/health"_s);
    const TimedAnswer timed = co_await timedGet(url);
    if (timed.answer.status != 200)
        co_return {false, withRedirect(timed.summary, timed.answer)};

    try {
        // The time is put into the diagnosis before it is stored, so it shows even when storing
        // fails. Such a failure changes only the text, for the API did answer.
        Preferences::get().set(lastContactKey, lastContact->emplace(nowLocal()).iso());
    } catch (const Error& error) {
        co_return {true, shortForm(error)};
    }
    // A body above the limit may be incomplete and is not parsed; the check passes without a
    // version.
    const bool whole = timed.answer.body.size() <= ApiService::healthAnswerLimit;
    const Json version = whole ? timed.answer.utf8Json().value_or(Json())["version"] : Json();
    co_return {true, version.isNull() ? timed.summary : timed.summary + u" · v"_s + version.text()};
}

} // namespace

ServerDiagnosis ServerDiagnosis::unchecked()
{
    return {.lastContact = Timestamp::parse(Preferences::get().getString(lastContactKey).value_or(QString()))};
}

Task<ServerDiagnosis> ServerDiagnosis::run(QString serverUrl)
{
    ServerDiagnosis result = unchecked();
    result.network = checkNetwork();
    result.dns = co_await outcomeOf(checkDns(serverUrl));
    // The pointers lead into `result`, which lives in this coroutine until the awaited check is
    // done.
    result.https = co_await outcomeOf(checkHttps(serverUrl, &result.certificateRefusal));
    result.api = co_await outcomeOf(checkApi(serverUrl, &result.lastContact));
    co_return result;
}

QString ServerDiagnosis::advice() const
{
    // This asks whether there is a value, not whether it is true. The comparisons with false below
    // likewise skip a step that has no value.
    if (!network.passed)
        return {};
    if (network.passed == false)
        return u"Den här enheten verkar sakna nätverk."_s;
    if (dns.passed == false)
        return u"Nät finns, men domänen kan inte slås upp via DNS."_s;
    // Must stand before the general HTTPS case, which would otherwise hide the reason for the
    // refusal.
    if (https.passed == false && !certificateRefusal.isEmpty())
        return u"DNS fungerar och servern svarar, men den säkra anslutningen avbröts. "_s + certificateRefusal;
    if (https.passed == false)
        return u"DNS fungerar, men HTTPS svarar inte. Kontrollera internet hemma, router, Caddy eller serverdator."_s;
    if (api.passed == false)
        return u"HTTPS svarar, men Dizur/Kvarnlo API:s /health gör det inte."_s;
    return u"Allt ser normalt ut. DNS, HTTPS och API svarar."_s;
}

} // namespace dizur
