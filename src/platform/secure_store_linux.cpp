/*
 * Keeps secrets in the desktop's keyring through QtKeychain. Each operation first asks
 * hasKeyring(), then builds its job as a local of the coroutine and hands it to runJob(), which
 * waits for it and turns failures into exceptions. Without a keyring, reading finds nothing,
 * removing does nothing and writing throws.
 */
#include "platform/secure_store.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <qt6keychain/keychain.h>

namespace dizur {
namespace {

// Part of what identifies an entry: with another name, secrets already saved would no longer be
// found.
const QString serviceName = u"Dizur"_s;

/// QtKeychain reports a missing keyring like any other failure, so the session bus is asked first.
bool hasKeyring()
{
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    // There is no interface when the session bus cannot be reached.
    if (!bus)
        return false;
    // Activatable services count as well, since the bus starts them on demand: a keyring need not
    // be running yet.
    const QStringList services = bus->registeredServiceNames().value() + bus->activatableServiceNames().value();
    return std::ranges::any_of(services,
        [](const QString& name) { return name == u"org.freedesktop.secrets" || name.startsWith(u"org.kde.kwalletd"); });
}

/// QtKeychain's own texts are English, and some name D-Bus.
QString keyringFault(const QKeychain::Job& job)
{
    switch (job.error()) {
    case QKeychain::AccessDeniedByUser:
        return u"åtkomsten nekades i nyckelringens fråga. Tillåt Dizur när frågan visas och försök igen."_s;
    case QKeychain::AccessDenied: return u"nyckelringen nekade Dizur åtkomst. Lås upp nyckelringen och försök igen."_s;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented: return u"datorn saknar en nyckelring som Dizur kan använda."_s;
    case QKeychain::CouldNotDeleteEntry: return u"uppgiften kunde inte tas bort ur nyckelringen."_s;
    default: return u"nyckelringen svarade med ett fel. Starta om datorns nyckelring och försök igen."_s;
    }
}

/// False when the key does not exist.
Task<bool> runJob(QKeychain::Job* job, QString key)
{
    const Completer<> finished;
    // The callers keep the job as a local variable, so QtKeychain must not delete it when it
    // finishes. It also has to stay alive for the reads of error() below.
    job->setAutoDelete(false);
    // With the fallback on, QtKeychain could store the secret unencrypted where it finds no
    // keyring.
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, [finished] { finished.complete(); });
    job->start();
    co_await finished.wait();
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw Error(u"Systemets nyckelring kunde inte användas: "_s + keyringFault(*job));
    co_return job->error() == QKeychain::NoError;
}

class Keyring : public SecureStore {
public:
    Task<std::optional<QString>> read(QString key) override
    {
        QKeychain::ReadPasswordJob job(serviceName);
        // The order matters: the job starts only once a keyring is known to exist, so a computer
        // without one gives an empty answer and no error.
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
