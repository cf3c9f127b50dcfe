/*
 * Times how long the identity review screen keeps the UI thread busy with an audit of 200 lots: as
 * the statuses are first read, as the filter changes and as the statuses are read again. The
 * fixture adds the lots to the workshop and writes an audit file of their ids, which the test
 * opens through the file picker. Each status answer is held until its request has arrived, so the
 * wait for the request stays out of the figure.
 */
#include "budget.h"
#include "driver/ui_test.h"
#include "sample/sample_review.h"
#include "sample/sample_stock.h"
#include "screens/review/inventory_identity_review_screen.h"

namespace dizur {
namespace {

const QString statusRoute = u"POST /api/workshops/*/inventory/identity-review/status"_s;

/// An audit file holds 200 rows at the most: the whole of the largest audit that the screen opens.
class LargestAudit : public UiTest {
protected:
    LargestAudit()
    {
        QList<Id> audited;
        for (int number = 1; number <= rows; ++number) {
            // Every seventh lot has no location, and the others are spread over locations 1 to 6:
            // lot 8 goes to 8 % 6 + 1 = 3.
            const Json lot = sample::addLot(workshop,
                Json::object(
                    {{"name", u"Motstånd nr "_s + intText(number)}, {"quantity", number}, {"value_number", number},
                        {"value_unit", "kΩ"}, {"location_id", number % 7 ? Json(number % 6 + 1) : Json()}}));
            audited.append(lot["id"].asInt());
        }
        file = sandbox.makeFile("granskning.json", sample::auditFile(workshop, audited).toUtf8());
    }

    static constexpr int rows = 200;
    SampleWorkshop workshop;
    // Members are initialised in the order of their declaration, so this has to stay below the
    // workshop that it signs in to.
    const AppSettings settings = workshop.signIn();
    QString file;
};

} // namespace

TEST_F(LargestAudit, TheLargestAuditStaysWithinAFrame)
{
    show<InventoryIdentityReviewScreen>(settings);
    workshop.hold(statusRoute);
    sandbox.pickers.willPick(file);
    click("Öppna granskningsunderlag (JSON)");
    workshop.waitFor(statusRoute);
    const double read = longestStallOf([&] {
        workshop.release();
        see(containing("korrigerade enligt aktuell revision"));
        settle();
    });
    budget("Longest stall while the statuses of 200 audited lots are read", read, 16);

    const double filtered = longestStallOf([&] {
        select("Status", u"Att granska"_s);
        settle();
        select("Status", u"Alla poster"_s);
        settle();
    });
    budget("Longest stall as the status filter changes twice", filtered, 16);

    workshop.hold(statusRoute);
    click("Läs om serverstatus");
    // The first request still counts, so this waits for the second.
    workshop.waitFor(statusRoute, 2);
    const double again = longestStallOf([&] {
        workshop.release();
        see(containing("korrigerade enligt aktuell revision"));
        settle();
    });
    budget("Longest stall while they are read again", again, 16);
}

} // namespace dizur
