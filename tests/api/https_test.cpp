#include "sample/sample_workshop.h"
#include "services/api/api_service.h"
#include "services/api/certificate_refusal.h"
#include "support/sandbox.h"

#include <QSslError>

namespace dizur {

/// The client against a workshop that speaks HTTPS, as a real one does.
class HttpsTest : public testing::Test {
protected:
    Sandbox sandbox;
    SampleWorkshop workshop;
};

TEST_F(HttpsTest, LogsInListsUploadsAndRefreshes)
{
    // TLS has to be on before url() is read, because the client takes its address at construction.
    // The assertion on the scheme stops the test at once, as the later checks would otherwise pass
    // over plain HTTP and prove nothing.
    workshop.serveTls(TestCertificate::Trusted);
    const ApiService api(workshop.url());
    ASSERT_TRUE(workshop.url().startsWith("https://"));
    EXPECT_TRUE(await(api.healthCheck()));
    EXPECT_EQ(await(api.login(SampleWorkshop::username, SampleWorkshop::password)).username, "maja");
    EXPECT_EQ(await(api.stock().listInventory(SampleWorkshop::ownerId)).first().totalQuantity(), 135);

    const ProjectsApi projects = api.projects();
    const Id project = await(projects.createProject(SampleWorkshop::ownerId, {"Radio", "repair"})).id();
    // Expiry comes after the project is created, so that the upload is the request that meets it.
    // The first attempt is turned away, the client refreshes once and sends the image again: one
    // refresh and two image posts.
    workshop.expireAccessTokens();
    await(projects.uploadProjectImage(project, {.path = sandbox.makeFile("a.png", samplePng())}));
    EXPECT_EQ(workshop.count("POST /api/auth/refresh"), 1);
    EXPECT_EQ(workshop.count("POST /api/projects/*/images"), 2);
    // Reading the image back shows that the repeated upload carried the whole file, not an already
    // consumed body.
    const Id image = await(projects.listProjectImages(project)).value(0)["id"].asInt();
    EXPECT_EQ(await(projects.projectImageBytes(project, image)), samplePng());
}

TEST_F(HttpsTest, ARefusedCertificateIsNamedAndHearsNothing)
{
    const std::pair<TestCertificate, QString> refusals[] = {
        {TestCertificate::SelfSigned,
            "Den här datorn litar inte på certifikatet från servern 127.0.0.1. "
            "Installera verkstadens eget certifikat på datorn."},
        {TestCertificate::OtherName,
            "Certifikatet från servern 127.0.0.1 gäller ett annat namn (verkstad.example). "
            "Kontrollera serveradressen, eller installera verkstadens eget certifikat på servern."},
    };
    const AppSettings settings = workshop.signIn();
    for (const auto& [certificate, message] : refusals) {
        // A new server for each certificate keeps the request count below tied to that certificate
        // alone.
        StandInServer server;
        server.serveTls(certificate);
        const ApiService api(server.url());
        for (const Error& error : {errorOf(api.healthCheck()), errorOf(api.login("maja", "lodkolv")),
                 errorOf(api.stock().listInventory(SampleWorkshop::ownerId))}) {
            EXPECT_EQ(error.text(), message);
            EXPECT_EQ(error.kind(), Error::Kind::Transport);
        }
        // The handshake precedes any HTTP, so zero requests means that the user name and password
        // given to login were never sent.
        EXPECT_EQ(server.count(), 0);
    }
}

TEST_F(HttpsTest, RequestsThatShareARefusedHandshakeAreEachToldWhy)
{
    StandInServer server;
    server.serveTls(TestCertificate::SelfSigned);
    const ApiService api(server.url());
    std::vector<Task<QList<StockLot>>> listings;
    // The tasks are gathered first and awaited afterwards so that the requests can overlap.
    // Awaiting inside this loop would run them one at a time and lose the case under test.
    for (int i = 0; i < 8; ++i)
        listings.push_back(api.stock().listInventory(SampleWorkshop::ownerId));
    for (Task<QList<StockLot>>& listing : listings)
        EXPECT_EQ(errorOf(std::move(listing)).text(),
            "Den här datorn litar inte på certifikatet från servern 127.0.0.1. "
            "Installera verkstadens eget certifikat på datorn.");
    EXPECT_EQ(server.count(), 0);
}

TEST_F(HttpsTest, EachRefusalOfACertificateHasItsReason)
{
    const QSslCertificate other = testIdentity(TestCertificate::OtherName).certificate;
    // The third case holds two errors at once: the name mismatch decides the message although it
    // is listed after the self-signed error.
    const std::pair<QList<QSslError>, QString> cases[] = {
        // As Windows words an authority that it does not know.
        {{QSslError(QSslError::CertificateUntrusted, other)},
            "Den här datorn litar inte på certifikatet från servern v."},
        {{QSslError(QSslError::CertificateExpired, other)},
            "Certifikatet från servern v har gått ut eller gäller ännu inte."},
        {{QSslError(QSslError::SelfSignedCertificate, other), QSslError(QSslError::HostNameMismatch, other)},
            "Certifikatet från servern v gäller ett annat namn (verkstad.example)."},
        {{QSslError(QSslError::CertificateRevoked, other)}, ""},
    };
    for (const auto& [errors, start] : cases) {
        const std::optional<CertificateRefused> refusal = CertificateRefused::from("v", errors);
        // EXPECT does not end the test on failure, so the optional is checked again before it is
        // dereferenced.
        EXPECT_EQ(refusal.has_value(), !start.isEmpty()) << start;
        if (refusal)
            EXPECT_TRUE(refusal->message().startsWith(start)) << refusal->message();
    }
}

} // namespace dizur
