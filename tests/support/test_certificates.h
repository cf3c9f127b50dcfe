#pragma once

#include <QSslCertificate>
#include <QSslKey>

namespace dizur {

/// A certificate that a test server shows. All are made for this run of the tests alone, and never leave it.
enum class TestCertificate {
    /// For 127.0.0.1 and localhost, from the tests' own authority.
    Trusted,
    /// From that authority, for another name.
    OtherName,
    /// For 127.0.0.1 and localhost, signed by itself.
    SelfSigned,
};

struct TestIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

TestIdentity testIdentity(TestCertificate which);

/// Makes every connection that the program opens from now on trust the tests' authority, as the workshop's
/// computers trust theirs once it is installed. Nothing in the program itself changes.
void trustTestAuthority();

} // namespace dizur
