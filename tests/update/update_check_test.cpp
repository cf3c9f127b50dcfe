#include "core/build_settings.h"
#include "services/update/update_service.h"
#include "services/update/windows_update_service.h"
#include "support/sandbox.h"
#include "support/stand_in_server.h"

namespace dizur {
namespace {

struct UpdateCheck : testing::Test {
    // The added slash must not end up doubled: the request still has to match `feed`, and a
    // relative download address has to follow the host with one slash.
    Task<DizurUpdateInfo> check() { return UpdateService(server.url() + u'/').check(); }

    const QString feed = u"GET /api/dizur/windows/latest"_s;
    Sandbox sandbox;
    StandInServer server;
};

TEST(UpdateVersions, CompareByNumberAndThenByBuild)
{
    // Parts compare as numbers, not text, so 0.100.0 is above 0.18.65. The build decides only
    // between equal numbers, and 0.18.65+1+ 372 must not be read as build 1.
    const QString installed = u"0.18.65+371"_s;
    for (const char* newer :
        {"0.18.66+1", "0.18.65+372", "0.19", "0.18.65.1+1", "0.100.0", "v1-beta", "0.18.65+1+ 372"})
        EXPECT_TRUE(UpdateService::isNewer(newer, installed)) << newer;
    // A missing or unreadable build does not beat 371, a trailing .0 adds nothing, and build 999
    // cannot make up for 64 against 65. A number too large for an integer is not newer either.
    for (const char* other :
        {"0.18.65+371", "0.18.65", "0.18.64+999", "0.18.65.0+371", "0.9.99", "", "0.18.65+x", "99999999999999999999.1"})
        EXPECT_FALSE(UpdateService::isNewer(other, installed)) << other;
}

TEST_F(UpdateCheck, ReadsThePublicFeed)
{
    // The blank checksum and the absent date must both come out as no value, and the version
    // without its spaces.
    server.once(
        feed, R"({"version": " 1.2.3+4 ", "download_url": "/a.zip", "sha256": " ", "size_text": "41 MB"})"_json);
    const DizurUpdateInfo relative = await(check());
    EXPECT_EQ(relative.version, u"1.2.3+4"_s);
    EXPECT_EQ(relative.downloadUrl, server.url() + u"/a.zip"_s);
    EXPECT_FALSE(relative.sha256 || relative.publishedAt);
    EXPECT_EQ(relative.sizeText, u"41 MB"_s);
    EXPECT_FALSE(server.last().headers.contains(u"authorization"_s));

    // A version given as a JSON number is accepted as text, and a full address is kept as it is.
    server.once(feed, R"({"version": 2, "download_url": "https://files.example/a.zip", "sha256": "AB"})"_json);
    const DizurUpdateInfo absolute = await(check());
    EXPECT_EQ(absolute.version, u"2"_s);
    EXPECT_EQ(absolute.downloadUrl, u"https://files.example/a.zip"_s);
    EXPECT_EQ(absolute.sha256, u"AB"_s);
}

TEST_F(UpdateCheck, FailsOnABadFeed)
{
    server.once(feed, ServerAnswer::error(503));
    EXPECT_EQ(errorOf(check()).text(), u"Exception: Kunde inte kontrollera senaste Windows-versionen (503)."_s);
    // A blank address counts as a missing one.
    server.once(feed, R"({"version": "1.0.0+1", "download_url": " "})"_json);
    EXPECT_EQ(errorOf(check()).message(), u"Servern saknar komplett versionsinformation."_s);
    server.once(feed, "[]"_json);
    EXPECT_EQ(errorOf(check()).kind(), Error::Kind::Type);

    server.once(feed, ServerAnswer::ok());
    server.hold(feed);
    // The check has to be under way before the clock moves, so that the 12 seconds pass while it
    // waits for the held answer.
    auto unanswered = check();
    sandbox.clock.advance(12s);
    EXPECT_EQ(errorOf(std::move(unanswered)).kind(), Error::Kind::Timeout);
}

TEST_F(UpdateCheck, AsksWindowsForTheInstalledVersion)
{
    const auto failure = [] { return errorOf(WindowsUpdateService::installedExeVersion()).text(); };
    ProcessResult answer{.output = u"0.18.65+371\r\n"_s};
    // Captures `answer` by reference, so the changes to it below reach the later runs.
    sandbox.processes.onRun = [&](const Command&) { return answer; };
    EXPECT_EQ(failure(), u"Bad state: Den körande Dizur-exe-filen kunde inte hittas."_s);

    // The apostrophe tests the quoting: inside a single-quoted PowerShell string it must be
    // doubled, or it would end the path early.
    sandbox.processes.executable = sandbox.makeFile(u"Bo's.exe"_s, "MZ");
    EXPECT_EQ(await(WindowsUpdateService::installedExeVersion()), u"0.18.65+371"_s);
    EXPECT_EQ(sandbox.processes.ran.last().arguments.last(),
        u"(Get-Item -LiteralPath '%1').VersionInfo.FileVersion"_s.arg(sandbox.path(u"Bo''s.exe"_s)));

    answer.output = u"0.18.65.371"_s;
    EXPECT_EQ(failure(), u"Bad state: Exe-versionen har oväntat format: 0.18.65.371"_s);
    // The output is still the malformed one, so this message shows that the exit code is looked at
    // first.
    answer.exitCode = 1;
    EXPECT_EQ(failure(), u"Bad state: Kunde inte läsa Windows programmets filversion."_s);
}

TEST_F(UpdateCheck, TheLinuxProgramKnowsItsVersionAndInstallsNothing)
{
    sandbox.processes.executable = sandbox.path(u"dizur"_s);
    EXPECT_EQ(await(WindowsUpdateService::installedExeVersion()), build::version);

    const DizurUpdateInfo info{u"9.0.0+1"_s, server.url() + u"/a.zip"_s};
    const Error error = errorOf(UpdateService(server.url()).installWindowsUpdate(info, [](auto&&...) {}));
    EXPECT_TRUE(error.message().contains(u"bara för Windows")) << error.message();
    // No request and no process: the refusal comes before anything is downloaded or run.
    EXPECT_EQ(server.count(), 0);
    EXPECT_TRUE(sandbox.processes.ran.isEmpty());
}

} // namespace
} // namespace dizur
