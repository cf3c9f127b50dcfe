#include "../shell/app_test.h"

#include "core/files.h"
#include "core/lists.h"
#include "platform/folders.h"
#include "sample/sample_bundle.h"
#include "sample/sample_kits.h"
#include "services/api/http_client.h"
#include "services/local/local_store.h"
#include "shell/routes.h"
#include "shell/workshop_overview.h"

#include <QBuffer>

namespace dizur {
namespace {

const QStringList routes = {"/stock/overview", "/stock/components", "/stock/locations", "/stock/tools",
    "/stock/consumables", "/stock/materials", "/search", "/inbox", "/identify/component", "/identify/bulk",
    "/documents", "/bom/lists", "/bom/building-projects", "/projects/active", "/projects/archive", "/3d/projects",
    "/3d/models", "/dummies", "/dummies/resistor", "/settings"};

const QStringList projectSections = {"Arbetsjournal", "Bilder", "Video", "Förbrukat", "AI-chat", "Kretskort & schema",
    "Mätplaner", "Identifiera komponent"};

/// Buttons whose names begin so store, send or remove something, and the buttons that confirm them.
const QRegularExpression writes(u"^(Spara|Boka|Ta bort|Radera|Ladda upp|Ta ut|Sätt|Reservera|Importera|Lägg till|"
                                u"Registrera|Skapa|Bekräfta|Publicera|Släpp|Återför|Korrigera|Godkänn|Slå ihop|Behåll|"
                                u"Länka|Koppla|Kölägg|Ny |Nytt|Minska|Öka|Flytta|Skicka|Fortsätt|Synk)"_s);

bool isWrite(const QString& name)
{
    return writes.match(name).hasMatch();
}

/// What a person would type into an empty field of this name.
QString plausibleValue(const QString& field)
{
    static const QList<std::pair<QRegularExpression, QString>> values = {
        {QRegularExpression(u"(?i)antal|mängd|saldo|gram|pris|kvantitet|^st"_s), u"2"_s},
        {QRegularExpression(u"(?i)länk|url|adress"_s), u"https://example.com/del"_s},
        {QRegularExpression(u"(?i)datum"_s), u"2026-12-01"_s},
    };
    for (const auto& [name, value] : values) {
        if (name.match(field).hasMatch())
            return value;
    }
    return u"Provvärde 2"_s;
}

/// What a person types on the screen before pressing a button, where the button needs more than an empty screen.
const QMap<QString, QList<std::pair<Target, QString>>> screenFills = {
    {"Spara BOM", {{containing(u"Exempel:"_s), u"10 x 10 kΩ motstånd 0805"_s}}},
};

/// What a person does in the form that a button opens, beyond filling its empty fields, before pressing its last
/// button that writes.
const QMap<QString, QList<Target>> formSteps = {
    {"Lägg till kretskort", {beside("Ovansida", "Välj bild"), beside("Undersida", "Välj bild")}},
    {"Korrigera komponentidentitet",
        {"Jag har granskat alla fält för just denna lagerpost, inklusive tomma fält.",
            "Jag har kontrollerat att inga väntande offline- eller sparjournaloperationer eller externa kopplingar "
            "påverkas.",
            "Granska och separera"}},
};

/// Reads whose failure the screen leaves unsaid: the section that they fill stays hidden.
const QStringList silentReads = {"/api/projects/dummies/contributions"};

/// What the stand-in server says when it refuses a request.
const QString refusal = u"Provservern vägrar."_s;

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
        m_content = topLayer();
        m_settings = SettingsService::load();
    }

    void openRoute(const QString& route)
    {
        forgetMessages();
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
            forgetMessages();
            click(beside("Identifiera komponent", section));
            visit();
        }
    }

    /// A snack bar, or a line that holds the server's words, its status or says that something failed.
    bool showsFailure()
    {
        static const QRegularExpression failure(
            u"(?i)provservern|\\(500\\)|HTTP 500|bröts|kunde inte|kan inte|misslyckades|servern är offline|oklar"_s);
        // A picture that did not load says so in its tooltip.
        return !snackTexts().isEmpty() || shows(containing(u"inte tillgänglig"_s))
            || std::ranges::any_of(shownTexts(), [](const QString& text) { return failure.match(text).hasMatch(); });
    }

    qsizetype writeRequests() const
    {
        return std::ranges::count_if(
            workshop.requests("* /api/**"), [](const ServerRequest& request) { return request.verb != "GET"; });
    }

    using Place = std::pair<QWidget*, Page*>;

    /// The dialog or page on top.
    Place place() { return {topLayer(), m_pages->pages().last()}; }

    struct Pressed {
        Place start;
        Place shown; ///< the last dialog or page that the button led to
        QList<std::pair<Target, QString>> typed;
    };

    /// Presses the button, fills what it opens and presses the last button there that writes, which is how dialogs
    /// order their actions. `wait` is called after each step.
    Pressed pressThrough(const Target& button, const Visit& wait)
    {
        Pressed pressed{place(), place(), {}};
        for (const auto& [field, text] : screenFills.value(button.text))
            type(field, text);
        click(button);
        for (int depth = 0; depth < 3; ++depth) {
            wait();
            if (place() == pressed.shown || place() == pressed.start)
                break;
            pressed.shown = place();
            pressed.typed.clear();
            const QStringList fields = emptyFieldNames();
            for (qsizetype i = 0; i < fields.size(); ++i) {
                const Target field = nth(fields.mid(0, i).count(fields[i]), fields[i]);
                type(field, plausibleValue(fields[i]));
                pressed.typed.append({field, plausibleValue(fields[i])});
            }
            for (const Target& step : depth == 0 ? formSteps.value(button.text) : QList<Target>()) {
                if (shows(step) && isEnabled(step)) {
                    click(step);
                    wait();
                }
            }
            const QStringList options = menuOptions();
            if (const auto option = firstWhere(options, isWrite)) {
                pick(*option);
                continue;
            }
            const std::optional<Target> next = lastEnabledWrite();
            if (!next)
                break;
            click(*next);
        }
        return pressed;
    }

    /// A write that the server refused leaves a message, and a form keeps what was typed.
    void pressWrite(const Target& button)
    {
        forgetMessages();
        const qsizetype before = writeRequests();
        const Pressed pressed = pressThrough(button, [this] { settle(); });
        expectRest();
        if (writeRequests() == before)
            return;
        EXPECT_TRUE(showsFailure()) << "no message after a refused write. Shown: " << shownTexts().join(" | ");
        if (pressed.typed.isEmpty())
            return;
        EXPECT_EQ(place(), pressed.shown) << "the form closed though its write was refused";
        if (place() == pressed.shown) {
            for (const auto& [field, value] : pressed.typed)
                EXPECT_EQ(valueOf(field), value) << field.text;
        }
    }

    /// The writes are held: the screen closes before the server refuses them, and then nothing may show.
    void pressWriteAndLeave(const Target& button)
    {
        forgetMessages();
        for (const char* verb : {"POST", "PUT", "PATCH", "DELETE"})
            workshop.hold(QString::fromLatin1(verb) + u" /api/**"_s);
        pressThrough(button, [] { drainEvents(); });
        openRoute("/");
        workshop.release();
        settle();
        EXPECT_FALSE(shows("Dölj meddelandet")) << shownTexts().join(" | ");
    }

    /// Each button that writes, as a target.
    QList<Target> writeButtons()
    {
        const QStringList names = buttonNames();
        QList<Target> result;
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (isWrite(names[i]))
                result.append(nth(names.mid(0, i).count(names[i]), names[i]));
        }
        return result;
    }

    std::optional<Target> lastEnabledWrite()
    {
        QList<Target> buttons = writeButtons();
        std::ranges::reverse(buttons);
        return firstWhere(buttons, [this](const Target& button) { return isEnabled(button); });
    }

    using Press = std::function<void(const Target&)>;

    /// Opens the screen anew for each of its buttons that write, and presses that.
    void pressEachWrite(const Visit& open, const Press& press)
    {
        open();
        settle();
        const QList<Target> buttons = writeButtons();
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(buttons[i].text + u" "_s + intText(buttons[i].index));
            try {
                if (i > 0) {
                    open();
                    settle();
                }
                if (count(buttons[i].text) > buttons[i].index && isEnabled(buttons[i]))
                    press(buttons[i]);
            } catch (const std::exception& failure) {
                ADD_FAILURE() << failure.what();
            }
        }
    }

    enum class Then { Stay, Leave };

    /// Reads are answered; every write gets `answer`, while the screen stays or after it has closed.
    void pressWrites(const ServerAnswer& answer, Then then)
    {
        const Press press = [this, then](const Target& button) {
            then == Then::Stay ? pressWrite(button) : pressWriteAndLeave(button);
        };
        sandbox.pickers.otherwise = [this](const PickRequest& request) { return pickedFiles(request); };
        // The guard refuses every write, so a write that the stand-in server has no route for is refused too.
        workshop.setFaultHandler([](const QString& fault) {
            if (!fault.startsWith(u"The server did not expect "_s) || fault.contains(u" GET "_s))
                ADD_FAILURE() << fault.toStdString();
        });
        workshop.setGuard([answer](const ServerRequest& request) -> std::optional<ServerAnswer> {
            return request.verb == "GET" ? std::nullopt : std::optional(answer);
        });
        for (const QString& route : routes) {
            SCOPED_TRACE(route);
            pressEachWrite([&] { openRoute(route); }, press);
        }
        for (const Destination& destination : serverDestinations()) {
            SCOPED_TRACE(u"destination "_s + intText(qint64(destination.index())));
            pressEachWrite([&] { openDestination(destination); }, press);
        }
        for (const QString& section : projectSections) {
            SCOPED_TRACE(section);
            pressEachWrite(
                [&] {
                    openDestination(project());
                    settle();
                    click(beside("Identifiera komponent", section));
                },
                press);
        }
        workshop.setGuard({});
    }

    /// A small, valid file of the first kind that the dialog asks for.
    QStringList pickedFiles(const PickRequest& request)
    {
        if (request.kind == PickRequest::Kind::Folder)
            return {Folders::get().documents()};
        const QString extension = request.extensions.value(0, u"png"_s);
        const QString path = joinPath(Folders::get().temporary(), u"prov."_s + extension);
        if (request.kind == PickRequest::Kind::SaveFile)
            return {path};
        if (extension == u"zip")
            writeFile(path, SampleBundle().zip());
        else if (extension == u"tryvobygg")
            writeFile(path, sample::Kit().archive());
        else if (extension == u"pdf")
            writeFile(path, blankPdf(u"Prov"_s));
        else
            writeFile(path, pictureBytes());
        return request.kind == PickRequest::Kind::Files ? QStringList{path, path} : QStringList{path};
    }

    static QByteArray pictureBytes()
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    /// Takes away the snack bars, and marks where the screen's own requests begin.
    void forgetMessages()
    {
        for (const QString& snack : snackTexts())
            Window::current()->hideSnack(snack);
        m_requestsBefore = workshop.count();
    }

    /// When the screen asked the server for anything, it says that this failed.
    void expectFailureShown()
    {
        const QList<ServerRequest> asked = workshop.requests().mid(m_requestsBefore);
        const QStringList paths = filtered(mapped(asked, &ServerRequest::path),
            [](const QString& path) { return path != "/health" && !silentReads.contains(path); });
        // A dialog that opens with the screen covers what the screen says.
        if (!paths.isEmpty() && !showsFailure() && topLayer() != m_content) {
            press(Qt::Key_Escape);
            settle();
        }
        if (!paths.isEmpty())
            EXPECT_TRUE(showsFailure()) << "no message after " << paths.join(", ")
                                        << " failed. Shown: " << shownTexts().join(" | ");
    }

    void expectRest()
    {
        settle();
        const auto isAtRest = [this] {
            const auto goesOn = [this](qsizetype bar) { return valueOf(nth(bar, "Förlopp")).isEmpty(); };
            const qsizetype bars = count("Förlopp");
            return !shows("Arbetar") && std::ranges::none_of(std::views::iota(0, bars), goesOn);
        };
        EXPECT_TRUE(eventually(isAtRest)) << shownTexts().join(" | ");
    }

    /// The health check stays healthy, or the offline gate would hide the stock's screens.
    void sweep(const std::function<std::optional<ServerAnswer>(const ServerRequest&)>& answer, bool saysSo = false)
    {
        const Visit misbehave = [&] {
            workshop.setGuard([&](const ServerRequest& request) {
                return request.path() == "/health" ? std::nullopt : answer(request);
            });
        };
        const Visit check = [this, saysSo] {
            expectRest();
            if (saysSo)
                expectFailureShown();
        };
        misbehave();
        visitAll(check);
        visitProjectSections(misbehave, check);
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
    qsizetype m_requestsBefore = 0;
    QWidget* m_content = nullptr;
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
    sweep([](const ServerRequest&) { return ServerAnswer::error(500); }, true);
}

TEST_F(EveryScreen, RestsWhenTheServerDropsTheConnection)
{
    launchAndFindPages(true);
    sweep([](const ServerRequest&) { return ServerAnswer::drop(); }, true);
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

TEST_F(EveryScreen, KeepsWhatWasTypedWhenTheServerRefusesAWrite)
{
    launchAndFindPages(true);
    pressWrites(ServerAnswer::error(500, refusal), Then::Stay);
}

TEST_F(EveryScreen, KeepsWhatWasTypedWhenAWriteLosesItsConnection)
{
    launchAndFindPages(true);
    pressWrites(ServerAnswer::drop(), Then::Stay);
}

TEST_F(EveryScreen, ShowsNothingForARefusalThatComesAfterItsScreenHasClosed)
{
    launchAndFindPages(true);
    pressWrites(ServerAnswer::error(500, refusal), Then::Leave);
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
