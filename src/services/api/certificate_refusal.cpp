/*
 * Sorts the TLS errors that Qt reports into a few reasons that a user can act on, and words each
 * one in Swedish. `from` asks the small classifiers about the whole error list and stops at the
 * first reason that fits, so the order of its tests decides which message wins.
 */
#include "services/api/certificate_refusal.h"

#include <QSslCertificate>
#include <QSslError>

namespace dizur {
namespace {

// These codes all mean that the chain of issuers does not lead to a root that this computer
// accepts, so they share one remedy: installing the certificate on the computer.
bool isUntrusted(QSslError::SslError error)
{
    switch (error) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::CertificateRejected: return true;
    default: return false;
    }
}

// Covers both ends of the validity period. A computer clock set years back makes a good
// certificate "not yet valid", which is why the message also mentions the clock.
bool isExpired(QSslError::SslError error)
{
    return error == QSslError::CertificateExpired || error == QSslError::CertificateNotYetValid;
}

/// The names that the certificate is for, as its owner wrote them.
QString namesOf(const QSslCertificate& certificate)
{
    const auto alternatives = certificate.subjectAlternativeNames();
    QStringList names;
    // Host names are listed before addresses.
    for (const QSsl::AlternativeNameEntryType kind : {QSsl::DnsEntry, QSsl::IpAddressEntry}) {
        // The map gives the latest first.
        QStringList ofKind = alternatives.values(kind);
        std::ranges::reverse(ofKind);
        names += ofKind;
    }
    // A certificate without alternative names may still carry a common name. When that is missing
    // too the result is empty, and the message leaves out its parenthesis.
    if (names.isEmpty())
        names = certificate.subjectInfo(QSslCertificate::CommonName);
    return names.join(u", ");
}

} // namespace

std::optional<CertificateRefused> CertificateRefused::from(const QString& host, const QList<QSslError>& errors)
{
    const auto has = [&errors](bool (*kind)(QSslError::SslError)) {
        return std::ranges::any_of(errors, [kind](const QSslError& error) { return kind(error.error()); });
    };
    // A certificate for another name is most likely another server's, so that comes first.
    const auto otherName = std::ranges::find(errors, QSslError::HostNameMismatch, &QSslError::error);
    // The position in the list does not matter: a self-signed error followed by a name mismatch
    // still gives this message.
    if (otherName != errors.end()) {
        const QString names = namesOf(otherName->certificate());
        return CertificateRefused(u"Certifikatet från servern "_s + host + u" gäller ett annat namn"_s
            + (names.isEmpty() ? QString() : u" ("_s + names + u')')
            + u". Kontrollera serveradressen, eller installera verkstadens eget certifikat på servern."_s);
    }
    if (has(isUntrusted))
        return CertificateRefused(u"Den här datorn litar inte på certifikatet från servern "_s + host
            + u". Installera verkstadens eget certifikat på datorn."_s);
    if (has(isExpired))
        return CertificateRefused(u"Certifikatet från servern "_s + host
            + u" har gått ut eller gäller ännu inte. Kontrollera datorns klocka och serverns certifikat."_s);
    return std::nullopt;
}

} // namespace dizur
