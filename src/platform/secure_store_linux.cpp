#include "platform/secure_store.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <qt6keychain/keychain.h>

namespace dizur {
namespace {

const QString serviceName = u"Dizur"_s;

/// QtKeychain reports a missing keyring like any other failure, so the session bus is asked first.
bool hasKeyring()
{
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return false;
    const QStringList services = bus->registeredServiceNames().value() + bus->activatableServiceNames().value();
    return std::ranges::any_of(services,
        [](const QString& name) { return name == u"org.freedesktop.secrets" || name.startsWith(u"org.kde.kwalletd"); });
}

/// False when the key does not exist.
Task<bool> runJob(QKeychain::Job* job, QString key)
{
    const Completer<> finished;
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, [finished] { finished.complete(); });
    job->start();
    co_await finished.wait();
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw Error(u"Systemets nyckelring kunde inte användas: "_s + job->errorString());
    co_return job->error() == QKeychain::NoError;
}

class Keyring : public SecureStore {
public:
    Task<std::optional<QString>> read(QString key) override
    {
        QKeychain::ReadPasswordJob job(serviceName);
        if (!hasKeyring() || !co_await runJob(&job, key))
            co_return std::nullopt;
        co_return job.textData();
    }

    Task<> write(QString key, QString value) override
    {
        if (!hasKeyring()) {
            throw Error(u"Inloggningen kan inte sparas säkert eftersom datorn saknar nyckelring. "
                        u"Installera och starta till exempel GNOME Keyring eller KWallet."_s);
        }
        QKeychain::WritePasswordJob job(serviceName);
        job.setTextData(value);
        co_await runJob(&job, key);
    }

    Task<> remove(QString key) override
    {
        QKeychain::DeletePasswordJob job(serviceName);
        if (hasKeyring())
            co_await runJob(&job, key);
    }
};

} // namespace

SecureStore& SecureStore::system()
{
    static Keyring keyring;
    return keyring;
}

} // namespace dizur
