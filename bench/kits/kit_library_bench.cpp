#include "budget.h"
#include "core/sha256.h"
#include "driver/ui_test.h"
#include "sample/sample_kits.h"
#include "screens/kits/building_projects_screen.h"
#include "services/kits/building_projects_store.h"

namespace dizur {
namespace {

const QString serverList = u"GET /api/building-kits"_s;

/// A server library of 200,000 kits, as an account that shares every build it has made over the years.
class ManyKits : public UiTest {
protected:
    ManyKits()
    {
        JsonList rows;
        rows.reserve(count);
        for (int number = 1; number <= count; ++number) {
            rows.append(Json::object({{"sha256", sha256(QByteArray::number(number))},
                {"title", u"Förstärkarbygge nr "_s + intText(number)}, {"size_bytes", 48'213}}));
        }
        workshop.on(serverList, Json(std::move(rows)));
    }

    static constexpr int count = 200'000;
    SampleWorkshop workshop;
    const AppSettings settings = workshop.signIn();
};

} // namespace

TEST_F(ManyKits, TheServersLibraryOf200000StaysWithinAFrame)
{
    workshop.hold(serverList);
    show<BuildingProjectsScreen>(settings);
    workshop.waitFor(serverList);
    const double stall = longestStallOf([&] {
        workshop.release();
        see("Förstärkarbygge nr 1");
        settle();
    });
    budget("Longest stall while 200,000 server kits are read", stall, 16);

    workshop.hold(serverList);
    click("Uppdatera biblioteket");
    workshop.waitFor(serverList, 2);
    const double again = longestStallOf([&] {
        workshop.release();
        settle();
        see("Förstärkarbygge nr 1");
    });
    budget("Longest stall while they are read again", again, 16);
    workshop.forgetRequests();
}

} // namespace dizur

namespace dizur {

/// In local mode the library is this computer's alone: each kit an archive that every listing verifies anew, so it
/// holds far fewer than a server's list, and 2,000 is more than a workshop builds.
TEST_F(ManyKits, TwoThousandKitsOnThisComputerStayWithinAFrame)
{
    const AppSettings local{.mode = StorageMode::Local};
    const BuildingProjectsStore store(local);
    for (int number = 1; number <= 2000; ++number) {
        sample::Kit kit;
        kit.manifest.set("title", u"Blinkare nr "_s + intText(number));
        await(store.importBytes(kit.archive()));
    }
    drainEvents();
    const double stall = longestStallOf([&] {
        show<BuildingProjectsScreen>(local);
        see("Blinkare nr 1");
        settle();
    });
    budget("Longest stall while 2,000 kits on this computer are listed", stall, 16);
    const double again = longestStallOf([&] {
        click("Uppdatera biblioteket");
        settle();
        see("Blinkare nr 1");
    });
    budget("Longest stall while they are listed again", again, 16);
}

} // namespace dizur
