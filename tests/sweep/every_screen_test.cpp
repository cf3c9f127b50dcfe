#include "../shell/app_test.h"

#include "core/lists.h"
#include "services/api/http_client.h"
#include "services/local/local_store.h"
#include "shell/routes.h"
#include "shell/workshop_overview.h"

namespace dizur {
namespace {

const QStringList routes = {"/stock/overview", "/stock/components", "/stock/locations", "/stock/tools",
    "/stock/consumables", "/stock/materials", "/search", "/inbox", "/identify/component", "/identify/bulk",
    "/documents", "/bom/lists", "/bom/building-projects", "/projects/active", "/projects/archive", "/3d/projects",
    "/3d/models", "/dummies", "/dummies/resistor", "/settings"};

const QStringList projectSections = {"Arbetsjournal", "Bilder", "Video", "Förbrukat", "AI-chat", "Kretskort & schema",
    "Mätplaner", "Identifiera komponent"};

/// The same structure and ids, with the other values of other types. Which ones, the seed decides.
Json scrambled(const Json& value, size_t seed)
{
    if (value.isArray())
        return mapped(value.items(), [&](const Json& item) { return scrambled(item, ++seed); });
    if (!value.isObject())
        return value;
    const Json strangers[] = {nullptr, "?", -1, 1e300, true, Json::array({1}), Json::object()};
    Json result = Json::object();
    for (const auto& [key, member] : value.members()) {
        const size_t dice = qChecksum(key.toUtf8()) + seed * 31;
        result.set(
            key, key != "id" && dice % 3 == 0 ? strangers[dice % std::size(strangers)] : scrambled(member, seed));
    }
    return result;
}

/// Opens every route, every destination and every section of a project in the whole application. Whatever the server
/// does, each must come to rest: no crash, no task that hangs and no spinner that stays.
class EveryScreen : public AppTest {
protected:
    using Visit = std::function<void()>;

    void launchAndFindPages(bool online)
    {
        online ? launchOnline() : launchLocal();
        settle();
        m_pages = widget<PageStack>();
        m_settings = SettingsService::load();
    }

    void openRoute(const QString& route)
    {
        m_pages->reset(pageFor(route, "motstånd", {m_settings, [] {}, [](QString, std::optional<QString>) {}}));
        drainEvents();
    }

    void openDestination(const Destination& destination)
    {
        openRoute("/");
        Page* from = m_pages->pages().last();
        from->run(detail::discardResult(go(*from, m_settings, destination)));
        drainEvents();
    }

    std::vector<Destination> serverDestinations()
    {
        const Json lot = workshop.table("lots").row(1);
        const Id component = lot["component_id"].asInt();
        return {to::Lot{lot}, to::Register{"tools"}, to::BulkIntake(), to::IdentityReview(), to::Duplicates(),
            to::IdentityCorrection{1, component}, to::IdentityHistory{1, component}, to::Datasheets{1, "Motstånd"},
            to::CombinedImport(), project(), to::Bom{1}, to::ThreeDProject{1}, to::OfflineStorage(),
            to::VideoStorage()};
    }

    std::vector<Destination> localDestinations()
    {
        const StockLot lot = await(LocalStore().addInventory({.name = "NE555"}, 4));
        return {to::Lot{lot}, to::Register{"tools"}, to::BulkIntake(), project(), to::Bom{1}, to::OfflineStorage(),
            to::VideoStorage()};
    }

    to::Project project()
    {
        return {m_settings.isServer() ? workshop.table("projects").row(1)
                                      : await(LocalStore().createProject({.title = "Pump"})).json()};
    }

    /// Calls `visit` with each screen open.
    void visitAll(const Visit& visit)
    {
        for (const QString& route : routes) {
            SCOPED_TRACE(route);
            openRoute(route);
            EXPECT_FALSE(dynamic_cast<WorkshopOverview*>(m_pages->pages().last()));
            visit();
        }
        for (const Destination& destination : m_settings.isServer() ? serverDestinations() : localDestinations()) {
            SCOPED_TRACE(u"destination "_s + intText(qint64(destination.index())));
            openDestination(destination);
            EXPECT_FALSE(shows("Sök i hela Dizur"));
            visit();
        }
    }

    /// The project is loaded from a healthy server, and `misbehave` is called before each section opens.
    void visitProjectSections(const Visit& misbehave, const Visit& visit)
    {
        for (const QString& section : projectSections) {
            SCOPED_TRACE(section);
            workshop.setGuard({});
            openDestination(project());
            settle();
            misbehave();
            click(beside("Identifiera komponent", section));
            visit();
        }
    }

    void expectRest()
    {
        settle();
        const auto isAtRest = [this] { return !shows("Arbetar") && !shows("Förlopp"); };
        EXPECT_TRUE(eventually(isAtRest)) << shownTexts().join(" | ");
    }

    /// The health check stays healthy, or the offline gate would hide the stock's screens.
    void sweep(const std::function<std::optional<ServerAnswer>(const ServerRequest&)>& answer)
    {
        const Visit misbehave = [&] {
            workshop.setGuard([&](const ServerRequest& request) {
                return request.path() == "/health" ? std::nullopt : answer(request);
            });
        };
        misbehave();
        visitAll([this] { expectRest(); });
        visitProjectSections(misbehave, [this] { expectRest(); });
        workshop.setGuard({});
    }

    /// What the server says to every read that the screens make.
    QMap<QString, Json> soundAnswers()
    {
        visitAll([this] { expectRest(); });
        visitProjectSections([] {}, [this] { expectRest(); });
        QMap<QString, Json> answers;
        for (const ServerRequest& request : workshop.requests("GET /api/**")) {
            if (answers.contains(request.target))
                continue;
            const HttpAnswer answer =
                await(HttpClient::send({.url = QUrl::fromEncoded((workshop.url() + request.target).toUtf8())}));
            if (const auto json = Json::tryParse(answer.body); json && answer.status == 200)
                answers.insert(request.target, *json);
        }
        return answers;
    }

private:
    PageStack* m_pages = nullptr;
    AppSettings m_settings;
};

} // namespace

TEST_F(EveryScreen, OpensInLocalModeWithoutTheServer)
{
    launchAndFindPages(false);
    visitAll([this] { expectRest(); });
    visitProjectSections([] {}, [this] { expectRest(); });
    EXPECT_EQ(workshop.count(), 0);
}

TEST_F(EveryScreen, RestsWhenTheServerFails)
{
    launchAndFindPages(true);
    sweep([](const ServerRequest&) { return ServerAnswer::error(500); });
}

TEST_F(EveryScreen, RestsWhenTheServerDropsTheConnection)
{
    launchAndFindPages(true);
    sweep([](const ServerRequest&) { return ServerAnswer::drop(); });
}

TEST_F(EveryScreen, RestsOnAnswersOfTheWrongShape)
{
    launchAndFindPages(true);
    for (const Json& shape : {R"({"items": 5})"_json, R"([{"id": "x"}, {}])"_json})
        sweep([&](const ServerRequest&) { return ServerAnswer(shape); });
}

TEST_F(EveryScreen, RestsOnAnswersWithMembersOfTheWrongTypes)
{
    launchAndFindPages(true);
    const QMap<QString, Json> answers = soundAnswers();
    for (size_t seed = 0; seed < 3; ++seed) {
        sweep([&](const ServerRequest& request) -> std::optional<ServerAnswer> {
            if (request.verb != "GET" || !answers.contains(request.target))
                return std::nullopt;
            return ServerAnswer(scrambled(answers[request.target], seed));
        });
    }
}

TEST_F(EveryScreen, ShowsNothingForAnAnswerThatComesAfterItHasClosed)
{
    launchAndFindPages(true);
    const Visit hold = [this] { workshop.hold("* /api/**"); };
    const Visit closeAndAnswer = [&] {
        openRoute("/");
        workshop.release();
        settle();
        EXPECT_FALSE(shows("Dölj meddelandet")) << shownTexts().join(" | ");
    };
    hold();
    visitAll([&] {
        closeAndAnswer();
        hold();
    });
    workshop.release();
    visitProjectSections(hold, closeAndAnswer);
}

} // namespace dizur
