/*
 * Asks the desktop portal over the session bus for the colour scheme, and falls back on an
 * environment variable.
 */
#include "platform/color_scheme.h"

#include <QDBusConnection>
#include <QDBusReply>
#include <QDBusVariant>

namespace dizur {

using namespace Qt::StringLiterals;

bool systemPrefersDark()
{
    constexpr int timeoutMs = 250;
    constexpr uint prefersDark = 1;
    QDBusMessage question = QDBusMessage::createMethodCall(u"org.freedesktop.portal.Desktop"_s,
        u"/org/freedesktop/portal/desktop"_s, u"org.freedesktop.portal.Settings"_s, u"Read"_s);
    question << u"org.freedesktop.appearance"_s << u"color-scheme"_s;
    const QDBusReply<QDBusVariant> answer = QDBusConnection::sessionBus().call(question, QDBus::Block, timeoutMs);
    // An error or no reply within 250 ms ends here: GTK_THEME=Adwaita:dark gives true, an unset
    // variable false.
    if (!answer.isValid())
        return qEnvironmentVariable("GTK_THEME").contains(u"dark", Qt::CaseInsensitive);
    // The portal wraps the value twice.
    return answer.value().variant().value<QDBusVariant>().variant().toUInt() == prefersDark;
}

} // namespace dizur
