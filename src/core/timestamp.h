#pragma once

#include <QDateTime>

#include <chrono>
#include <optional>

namespace dizur {

using namespace std::chrono_literals;

/// An instant with microseconds, which presents itself either in UTC or in local time. Clock gives the current one.
class Timestamp {
public:
    Timestamp() = default;
    static Timestamp fromMicroseconds(qint64 sinceEpoch) { return {sinceEpoch, true}; }

    /// ISO 8601, a date alone included. With "Z" or an offset the result is in UTC, otherwise in local time.
    static std::optional<Timestamp> parse(const QString& text);

    qint64 microseconds() const { return m_microseconds; }
    qint64 milliseconds() const;
    bool isUtc() const { return m_utc; }
    Timestamp toUtc() const { return {m_microseconds, true}; }
    Timestamp toLocal() const { return {m_microseconds, false}; }

    /// With milliseconds, with microseconds when they are not zero, and with "Z" in UTC.
    QString iso() const;

    /// In QDateTime's notation, such as "yyyy-MM-dd HH:mm", in this timestamp's own zone.
    QString format(QStringView notation) const;

    /// "2025-03-09 14:05" in local time.
    QString localMinuteText() const { return toLocal().format(u"yyyy-MM-dd HH:mm"); }

    /// Cut, never rounded, to milliseconds.
    QDateTime dateTime() const;

    bool operator==(const Timestamp& other) const { return m_microseconds == other.m_microseconds; }
    auto operator<=>(const Timestamp& other) const { return m_microseconds <=> other.m_microseconds; }
    Timestamp operator+(std::chrono::microseconds span) const { return {m_microseconds + span.count(), m_utc}; }
    Timestamp operator-(std::chrono::microseconds span) const { return *this + -span; }
    std::chrono::microseconds operator-(const Timestamp& earlier) const
    {
        return std::chrono::microseconds(m_microseconds - earlier.m_microseconds);
    }

private:
    Timestamp(qint64 microseconds, bool utc) : m_microseconds(microseconds), m_utc(utc) {}

    qint64 m_microseconds = 0;
    bool m_utc = true;
};

/// A calendar day written as "2025-03-09", blanks around it ignored; nothing for any other text or a day that the
/// calendar lacks, such as "2025-02-30".
std::optional<QDate> parseDay(QStringView text);

} // namespace dizur
