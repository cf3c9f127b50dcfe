/*
 * Checks how BOM lines are matched to lots and how imported tables become such lines, without a
 * screen. The allocation tests turn needs into list text, parse it and allocate it against lots
 * made here, where one helper makes a sure match and another a mere candidate. The table tests run
 * from file text through the proposed columns to list text.
 */
#include "core/lists.h"
#include "models/bom/bom_check.h"
#include "models/bom/bom_table.h"
#include "support/testing.h"

namespace dizur {
namespace {

using Status = RequirementStock::Status;
const QString resistorLine = "10 kΩ motstånd";

/// A safe match for resistorLine.
StockLot resistor(Id id, qint64 quantity, const Json& unitCost = {})
{
    return StockLot(Json::object({{"id", id}, {"name", "R"}, {"category", "Motstånd"}, {"value_number", 10},
        {"value_unit", "kΩ"}, {"quantity", quantity}, {"unit_cost", unitCost}}));
}

StockLot candidate(Id id, qint64 quantity)
{
    // Without its category the lot still matches by value, which makes it a candidate and not a
    // safe match.
    return StockLot(resistor(id, quantity).json().with("category", nullptr));
}

BomResult check(const QList<qint64>& needs, const QList<StockLot>& lots, const ReservedStock& reserved = {},
    std::optional<Id> confirmed = {})
{
    const auto lines =
        parseBomText(mapped(needs, [](qint64 need) { return intText(need) + " x " + resistorLine; }).join('\n'));
    MatchOverrides overrides;
    // The confirmation is tied to the first line's key, so `needs` must hold at least one entry
    // here.
    if (confirmed)
        overrides.confirm(bomRequirementKey(lines.first()), *confirmed);
    return BomCheck(lines, BomStock(lots)).allocate(overrides, reserved);
}

TEST(BomAllocation, CandidatesAreNeverCountedAsStock)
{
    const RequirementStock partly = check({10}, {resistor(1, 4), candidate(2, 50)}).lines.first();
    EXPECT_EQ(std::tuple(partly.safeFree, partly.candidateFree, partly.missing), std::tuple(4, 50, 6));
    EXPECT_EQ(partly.allocations, (QList<BomAllocation>{{resistor(1, 4), 4}}));
    EXPECT_EQ(partly.status(), Status::Partial);

    const RequirementStock unsure = check({3}, {candidate(2, 30)}).lines.first();
    EXPECT_EQ(unsure.status(), Status::CandidatesOnly);
    EXPECT_TRUE(unsure.allocations.isEmpty());
    // A negative or zero quantity offers nothing, so even the candidate leaves the line missing.
    EXPECT_EQ(check({3}, {resistor(1, -2), candidate(2, 0)}).lines.first().status(), Status::Missing);
}

TEST(BomAllocation, OnlyWhatOtherBomsReserveIsTaken)
{
    // Of 10 in stock, what others hold is the total less the BOM's own: 8 - 5 = 3 leaves 7. The
    // result stays between 0 and the stock: 15 reserved leaves 0, and an own share above the total
    // (9 of 4) leaves 10.
    const std::tuple<qint64, qint64, qint64> ownAllAndFree[] = {{5, 8, 7}, {0, 8, 2}, {0, 15, 0}, {9, 4, 10}};
    for (const auto& [own, all, free] : ownAllAndFree) {
        const ReservedStock reserved{{BomReservation(Json::object({{"lot_id", 1}, {"quantity", own}}))}, {{"1", all}}};
        EXPECT_EQ(check({1}, {resistor(1, 10)}, reserved).lines.first().safeFree, free) << own << " of " << all;
    }
}

TEST(BomAllocation, NoPieceIsPromisedTwice)
{
    // The lines draw on the lot in order: 6 for the first, 4 for the second, none for the third,
    // so 2 and 6 are short.
    const BomResult result = check({6, 6, 6}, {resistor(1, 10)});
    EXPECT_EQ(
        mapped(result.lines, &RequirementStock::status), (QList{Status::Complete, Status::Partial, Status::Missing}));
    EXPECT_EQ(result.shortageText(), "2 x " + resistorLine + "\n6 x " + resistorLine);
    EXPECT_EQ(check({6, 4}, {resistor(1, 10)}).shortageText(), "Inget saknas enligt de säkra lagerträffarna.");
}

TEST(BomAllocation, CostIsOfTheAllocatedPiecesWhosePriceIsKnown)
{
    // The 7 pieces are 2 at 1.5, 1 at 12.5, 1 at 0 and 3 of lot 4, which makes 15.5. A price of 0
    // is a known one; the text with a decimal comma is not, so those 3 are without cost.
    const BomResult result =
        check({7}, {resistor(1, 2, 1.5), resistor(2, 1, "12.5"), resistor(3, 1, 0), resistor(4, 10, "12,5")});
    EXPECT_EQ(result.knownCost(), 15.5);
    EXPECT_EQ(result.qtyWithoutCost(), 3);
}

TEST(BomAllocation, AConfirmedLotLeadsWhileItIsInStock)
{
    QList<StockLot> lots{resistor(1, 5), StockLot(R"({"id": 99, "name": "Relä", "quantity": 1})"_json)};
    for (Id id = 2; id <= 8; ++id)
        lots.append(candidate(id, 2));

    const RequirementStock stock = check({3}, lots, {}, 2).lines.first();
    EXPECT_EQ(stock.safe.first().reasons, QStringList{"bekräftad manuellt"});
    EXPECT_EQ(stock.allocations, (QList<BomAllocation>{{candidate(2, 2), 2}, {resistor(1, 5), 1}}));
    EXPECT_EQ(stock.candidateFree, 12);
    // The list stops at five lots, while the free count above covers the six that remain, 6 x 2 =
    // 12.
    EXPECT_EQ(stock.candidates.size(), 5);
    EXPECT_EQ(stock.candidates.last(), (ListedLot{candidate(7, 2), {"värde"}, 2}));

    // The relay does not match the line, yet a confirmation makes it safe stock: 5 + 1. Confirming
    // a lot that is safe already adds nothing, and an id not in stock is passed over.
    EXPECT_EQ(check({3}, lots, {}, 99).lines.first().safeFree, 6);
    EXPECT_EQ(check({3}, lots, {}, 1).lines.first().safeFree, 5);
    EXPECT_EQ(check({3}, lots, {}, 404).lines.first().safeFree, 5);
}

TEST(MatchOverrides, AnythingButAnObjectOfNumbersGivesNone)
{
    EXPECT_EQ(MatchOverrides::decode(R"({"b": 2.0, "a": 1})").encode(), R"({"b":2,"a":1})");
    for (const char* stored : {"", "{", "[1]", R"({"a": 1, "b": "2"})"})
        EXPECT_EQ(MatchOverrides::decode(stored).encode(), "{}") << stored;
}

QString imported(const QString& file)
{
    const auto table = BomTable::parse(file);
    return table ? table->listText(table->proposedColumns()) : "(no table)";
}

TEST(BomTable, RowsBecomeListLines)
{
    // Two columns parted by commas are not taken as a table, though two parted by semicolons are.
    // A row with a quantity but no text gives no line, and a row with text but no quantity counts
    // as 1.
    const std::pair<const char*, const char*> cases[] = {
        {"Qty,Value,Package,MPN,Designator\r\n10,10k,0805,RC0805,\"R1,R2\"\r\n", "10 x R1,R2 10k 0805 MPN: RC0805"},
        {"Antal\tVärde; typ, mm\n2\ta;b,c", "2 x a;b,c"},
        {"Antal;Värde, typ, mm\n\n 2 ; \"3,5\"\" disk\" \n7\n;x", "2 x 3,5\" disk\n1 x x"},
        {"Part Name;Value\nleft;right", "1 x left"},
        {"a;b\n1;2", ""},
        {"Qty,Value\n1,2", "(no table)"},
        {"Qty;Value\n  \n", "(no table)"},
        {"", "(no table)"},
    };
    for (const auto& [file, list] : cases)
        EXPECT_EQ(imported(file), list) << file;
}

TEST(BomTable, ADecimalQuantityIsRoundedUp)
{
    // A comma before three digits groups thousands (1,000 is 1000); before two it is a decimal
    // sign (0,25 is rounded up to 1). An empty or unreadable cell gives 1.
    const std::pair<QString, QString> cases[] = {{"2.5", "3"}, {"10.0", "10"}, {"0,25 m", "1"}, {"4,00", "4"},
        {"1,000", "1000"}, {"1 200 st", "1200"}, {"", "1"}, {"några", "1"}, {"1E+03", "1000"}, {"2,5e1", "25"},
        {"1.5E0", "2"}};
    for (const auto& [cell, quantity] : cases)
        EXPECT_EQ(imported("Qty;Value\n" + cell + ";v"), quantity + " x v") << cell;
}

} // namespace
} // namespace dizur
