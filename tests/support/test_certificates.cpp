/*
 * Makes a throwaway authority and three server certificates by running the openssl program, and
 * hands them out as Qt objects. The first use of either public function runs make(), whose
 * commands build on one another's files; later uses share the result. The three certificates have
 * one key and differ in who signed them and which host they name. Trusting the authority changes
 * the default TLS configuration of the whole process.
 */
#include "support/test_certificates.h"

#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>

namespace dizur {
namespace {

using namespace Qt::StringLiterals;

const char* const openSslConfig = R"([req]
distinguished_name = subject
prompt = no
[subject]
CN = Dizur test authority
[authority]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[loopback]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost, IP:127.0.0.1
[other]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:verkstad.example
)";

struct Certificates {
    QSslCertificate authority;
    std::map<TestCertificate, TestIdentity> identities;
};

/// Keys and certificates that live in memory only; the folder where openssl makes them is removed at once.
Certificates make()
{
    QTemporaryDir folder;
    const auto path = [&folder](const char* name) { return folder.filePath(QString::fromLatin1(name)); };
    const auto run = [&](QStringList arguments) {
        QProcess openssl;
        openssl.setWorkingDirectory(folder.path());
        openssl.start(u"openssl"_s, arguments);
        // waitForFinished() is also false when the program could not be started, which
        // errorString() then explains. The exit code means something only after a normal exit.
        if (!openssl.waitForFinished(60'000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
            throw std::runtime_error("openssl " + arguments.join(u' ').toStdString()
                + " failed: " + openssl.readAllStandardError().toStdString() + openssl.errorString().toStdString());
    };
    const auto read = [&](const char* name) {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("openssl wrote no " + std::string(name));
        return file.readAll();
    };
    QFile config(path("openssl.cnf"));
    // The file stays open while openssl reads it from another process, so its text must be flushed
    // first.
    if (!folder.isValid() || !config.open(QIODevice::WriteOnly) || config.write(openSslConfig) < 0 || !config.flush())
        throw std::runtime_error("no folder for the test certificates");

    const QStringList request = {"req", "-config", "openssl.cnf", "-subj", "/CN=localhost"};
    // `-nodes` leaves the key unencrypted, so that no step asks for a passphrase.
    const QStringList newKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    const QStringList days = {"-days", "2"};
    // Has no `-subj`, so the name comes from the configuration's subject section, unlike the
    // server's.
    run(QStringList{"req", "-config", "openssl.cnf", "-x509", "-extensions", "authority", "-keyout", "authority.key",
            "-out", "authority.pem"}
        + newKey + days);
    run(request + newKey + QStringList{"-new", "-keyout", "server.key", "-out", "server.csr"});
    // Signed with its own key but naming the same hosts as `loopback`, so what it lacks is a
    // trusted issuer. It needs server.key from the step before.
    run(request + days + QStringList{"-x509", "-extensions", "loopback", "-key", "server.key", "-out", "self.pem"});
    // The section's name is also the file's: `loopback` gives loopback.pem, read below. The
    // serials differ because one issuer must not use the same one twice.
    for (const auto& [extensions, serial] : {std::pair{"loopback", "1"}, std::pair{"other", "2"}}) {
        run(QStringList{"x509", "-req", "-in", "server.csr", "-CA", "authority.pem", "-CAkey", "authority.key",
                "-set_serial", serial, "-extfile", "openssl.cnf", "-extensions", extensions, "-out",
                QString::fromLatin1(extensions) + u".pem"_s}
            + days);
    }

    const QSslKey key(read("server.key"), QSsl::Ec);
    const auto identity = [&](const char* file) { return TestIdentity{QSslCertificate(read(file)), key}; };
    Certificates made{QSslCertificate(read("authority.pem")),
        {{TestCertificate::Trusted, identity("loopback.pem")}, {TestCertificate::OtherName, identity("other.pem")},
            {TestCertificate::SelfSigned, identity("self.pem")}}};
    if (key.isNull() || made.authority.isNull())
        throw std::runtime_error("openssl made certificates that Qt cannot read");
    return made;
}

const Certificates& certificates()
{
    // Made once even if threads race for it; if make() throws, the next call tries again.
    static const Certificates made = make();
    return made;
}

} // namespace

TestIdentity testIdentity(TestCertificate which)
{
    return certificates().identities.at(which);
}

void trustTestAuthority()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Keeps repeated calls, one for each serveTls(), from adding the authority again.
    if (configuration.caCertificates().contains(certificates().authority))
        return;
    configuration.addCaCertificate(certificates().authority);
    // defaultConfiguration() gave a copy, so the change counts only once it is set back, and for
    // sockets created from then on.
    QSslConfiguration::setDefaultConfiguration(configuration);
}

} // namespace dizur
