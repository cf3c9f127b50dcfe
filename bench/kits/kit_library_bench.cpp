#include "budget.h"
#include "core/sha256.h"
#include "driver/ui_test.h"
#include "sample/sample_kits.h"
#include "screens/kits/building_projects_screen.h"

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
