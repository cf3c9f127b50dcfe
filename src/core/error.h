#pragma once

#include <QString>

#include <exception>

namespace dizur {

using namespace Qt::StringLiterals;

/// Every failure. Catch `const Error&`; derive from it where a caller must recognise one particular refusal.
class Error : public std::exception {
public:
    enum class Kind { General, State, Argument, Format, Type, Timeout, FileSystem, Transport, Database };

    explicit Error(QString message, Kind kind = Kind::General);

    static Error state(const QString& message) { return Error(message, Kind::State); }
    static Error argument(const QString& message) { return Error(message, Kind::Argument); }
    static Error format(const QString& message) { return Error(message, Kind::Format); }
    static Error type(const QString& message) { return Error(message, Kind::Type); }
    static Error timeout();
    static Error fileSystem(const QString& message, const QString& path);
    /// A write that the server took and answered with something other than its receipt: what it did is unknown.
    static Error unclearReceipt(const QString& message, Kind kind = Kind::State);

    /// The exception being handled, as an Error.
    static Error current();

    Kind kind() const { return m_kind; }

    /// The bare message.
    const QString& message() const { return m_message; }

    /// The message behind its kind's prefix, such as "Exception: " or "Bad state: ".
    QString text() const;

    /// Whether what failed may have been carried out all the same: a write whose connection broke or timed out after
    /// it was sent, or that the server failed on. Such a change is never repeated by itself; read what is stored. A
    /// read that failed changed nothing, and never has an unknown outcome.
    bool isOutcomeUnknown() const { return m_outcomeUnknown; }
    void setOutcomeUnknown() { m_outcomeUnknown = true; }
    /// Whether the server has said that it carried the write out, as a 303 does, and only what it answered then is
    /// missing: what failed is what followed. Its outcome is unknown all the same, for what the write returns is.
    bool isCarriedOut() const { return m_carriedOut; }
    void setCarriedOut() { m_outcomeUnknown = m_carriedOut = true; }

    /// The same failure, told in other words: its kind and whether its outcome is unknown stay.
    Error rephrased(QString message) const;

    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
    Kind m_kind;
    bool m_outcomeUnknown = false;
    bool m_carriedOut = false;
};

/// Refuses outside input, with a format error, unless the rule holds.
void require(bool holds, QStringView message);

} // namespace dizur
