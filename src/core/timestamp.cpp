/*
 * Turns ISO 8601 text into microseconds since the epoch and writes it back. parse() splits the
 * text, lets Qt check calendar and clock, and takes any offset off. Output goes from
 * milliseconds() through dateTime() and format() to iso(), which puts back the microseconds cut on
 * the way.
 */
#include "core/timestamp.h"

#include "core/numbers.h"
#include "core/text.h"

namespace dizur {

std::optional<Timestamp> Timestamp::parse(const QString& text)
{
    static const auto shape = pattern(uR"(^(\d{4})-?(\d\d)-?(\d\d))"
                                      uR"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                                      uR"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)");
    const auto match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // A group that took no part gives 0, so a date alone means midnight.
    const auto field = [&](int group) { return match.capturedView(group).toInt(); };

    const QDate date(field(1), field(2), field(3));
    const QTime time(field(4), field(5), field(6));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    const bool zoned = match.capturedLength(8) > 0;
    QDateTime moment(date, time, zoned ? Qt::UTC : Qt::LocalTime);
    if (!moment.isValid()) // the hour that summer time skips
        moment = QDateTime(date, time.addSecs(3600));
    if (!moment.isValid())
        return std::nullopt;
    // 14:05+02:00 gives 7200 seconds and so 12:05 UTC; "Z" leaves both fields 0.
    const int offset = (field(10) * 3600 + field(11) * 60) * (match.capturedView(9) == u"-" ? -1 : 1);
    // Filled up or cut to six digits: "5" becomes 500000 microseconds, "1234567" becomes 123456.
    const int fraction = match.captured(7).leftJustified(6, u'0', true).toInt();
    return Timestamp((moment.toSecsSinceEpoch() - offset) * 1'000'000 + fraction, zoned);
}

std::optional<QDate> parseDay(QStringView text)
{
    static const auto shape = pattern(uR"(^(\d{4})-(\d\d)-(\d\d)$)");
    const auto match = shape.match(trim(text));
    const QDate day = match.hasMatch()
        ? QDate(match.capturedView(1).toInt(), match.capturedView(2).toInt(), match.capturedView(3).toInt())
        : QDate();
    return day.isValid() ? std::optional(day) : std::nullopt;
}

qint64 Timestamp::milliseconds() const
{
    // Rounds down before 1970 too: -1 microsecond gives -1 millisecond, which leaves iso() a rest
    // of 999, never a negative one.
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::microseconds(m_microseconds)).count();
}

QDateTime Timestamp::dateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds(), m_utc ? Qt::UTC : Qt::LocalTime);
}

QString Timestamp::format(QStringView notation) const
{
    return dateTime().toString(notation);
}

QString Timestamp::iso() const
{
    QString text = format(u"yyyy-MM-dd'T'HH:mm:ss.zzz");
    if (const qint64 rest = m_microseconds - milliseconds() * 1000)
        text += paddedText(rest, 3);
    return m_utc ? text + u'Z' : text;
}

} // namespace dizur
