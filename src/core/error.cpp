#include "core/error.h"

#include <QDebug>
#include <QDir>

#include <new>
#include <stdexcept>

namespace dizur {

Error::Error(QString message, Kind kind) : m_message(std::move(message)), m_what(m_message.toUtf8()), m_kind(kind) {}

Error Error::timeout()
{
    return Error(u"Tidsgränsen överskreds."_s, Kind::Timeout);
}

Error Error::fileSystem(const QString& message, const QString& path)
{
    return Error(
        path.isEmpty() ? message : message + u" ("_s + QDir::toNativeSeparators(path) + u')', Kind::FileSystem);
}

Error Error::unclearReceipt(const QString& message, Kind kind)
{
    Error unclear(message, kind);
    unclear.setOutcomeUnknown();
    return unclear;
}

void require(bool holds, QStringView message)
{
    if (!holds)
        throw Error::format(message.toString());
}

Error Error::rephrased(QString message) const
{
    Error told(std::move(message), m_kind);
    told.m_outcomeUnknown = m_outcomeUnknown;
    told.m_carriedOut = m_carriedOut;
    return told;
}

Error Error::current()
{
    // The library's text is the name of its class.
    const auto outOfMemory = [] {
        return Error(u"Datorn har inte tillräckligt med minne för detta. Stäng andra program och försök igen."_s);
    };
    // A library's own text ("basic_string::substr", "bad optional access") is English and names nothing that the user
    // can act on, so it goes to the log, and the user reads what happened.
    const auto internal = [](const char* cause) {
        qWarning().noquote() << "A library failed:" << cause;
        return Error(u"Ett internt fel i Dizur avbröt åtgärden. Försök igen, och starta om Dizur om felet kommer "
                     "tillbaka."_s);
    };
    try {
        throw;
    } catch (const Error& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    } catch (const std::length_error&) {
        // What a container says when it is asked to grow past what it can hold.
        return outOfMemory();
    } catch (const std::exception& other) {
        return internal(other.what());
    } catch (...) {
        return internal("not an exception");
    }
}

QString Error::text() const
{
    switch (m_kind) {
    case Kind::General: return u"Exception: "_s + m_message;
    case Kind::State: return u"Bad state: "_s + m_message;
    case Kind::Argument: return u"Invalid argument: "_s + m_message;
    case Kind::Format: return u"FormatException: "_s + m_message;
    default: return m_message;
    }
}

} // namespace dizur
