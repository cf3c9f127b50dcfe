#pragma once

#include "core/error.h"

#include <QList>

#include <optional>

class QSslError;

namespace dizur {

/// A server whose certificate this computer does not accept. The connection ended before any request was sent.
class CertificateRefused : public Error {
public:
    explicit CertificateRefused(QString message) : Error(std::move(message), Kind::Transport) {}

    /// Why, in words for the user, naming `host`; nothing when the errors say nothing about the certificate.
    static std::optional<CertificateRefused> from(const QString& host, const QList<QSslError>& errors);
};

} // namespace dizur
