/*
 * Reads the kinds of connection from the computer's network adapters, and turns a callback-based
 * DNS lookup into a Task. The kinds are worked out afresh at each call, by filtering the adapters
 * and then naming those left. A lookup ends through one Completer, which its callback either
 * completes with the addresses as text or fails with a transport error.
 */
#include "platform/network.h"

#include "core/lists.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QNetworkInterface>

namespace dizur {
namespace {

QString kindOf(const QNetworkInterface& adapter)
{
    switch (adapter.type()) {
    case QNetworkInterface::Wifi: return u"wifi"_s;
    case QNetworkInterface::Ethernet: return u"ethernet"_s;
    case QNetworkInterface::Ieee80216: return u"mobile"_s;
    // The flag counts only for types not named above: a point-to-point Ethernet adapter is still
    // "ethernet".
    default: return adapter.flags() & QNetworkInterface::IsPointToPoint ? u"vpn"_s : u"other"_s;
    }
}

bool isConnected(const QNetworkInterface& adapter)
{
    const auto flags = adapter.flags();
    return flags & QNetworkInterface::IsRunning && !(flags & QNetworkInterface::IsLoopBack)
        && !adapter.addressEntries().isEmpty();
}

class SystemNetwork : public Network {
public:
    QStringList connectionKinds() const override
    {
        QStringList kinds = mapped(filtered(QNetworkInterface::allInterfaces(), isConnected), kindOf);
        kinds.removeDuplicates();
        return kinds;
    }

    Task<QStringList> lookUp(QString host) const override
    {
        const Completer<QStringList> addresses;
        // The callback runs on the application object's thread, possibly after this function has
        // returned, so it holds its own copies of the completer and the host.
        QHostInfo::lookupHost(host, QCoreApplication::instance(), [addresses, host](const QHostInfo& info) {
            if (info.error() == QHostInfo::NoError)
                addresses.complete(mapped(info.addresses(), &QHostAddress::toString));
            else
                addresses.fail(Error(u"Namnet "_s + host
                        + (info.error() == QHostInfo::HostNotFound
                                ? u" finns inte i DNS. Kontrollera serveradressen."_s
                                : u" kunde inte slås upp. Kontrollera nätverket och datorns DNS-inställning."_s),
                    Error::Kind::Transport));
        });
        return addresses.wait();
    }
};

} // namespace

Network& Network::system()
{
    static SystemNetwork network;
    return network;
}

} // namespace dizur
