/*
 * Checks the rules of a register's list and draft without a window or a server: which items a
 * filter lets through, what is counted, which category a suggested word resolves to, and which
 * drafts validate() refuses.
 */
#include "core/lists.h"
#include "models/registers/register_draft.h"
#include "models/registers/register_list.h"
#include "support/testing.h"

namespace dizur {
namespace {

TEST(RegisterList, FiltersAndCounts)
{
    const RegisterList list(RegisterKind::Consumable,
        records<RegisterItem>(R"([
        {"id": 1, "name": "Tenn", "category": "Lödning", "quantity": 0, "location": "Bänk", "thumbnail_image_id": 4},
        {"id": 2, "name": "Fluss", "category": "lödning", "quantity": 1, "reorder_level": 1, "stock_alert_enabled": 1},
        {"id": 3, "name": "Tejp", "quantity": 0, "stock_alert_enabled": true, "purchase_url": "https://löd.se"}])"_json
                .items()));
    const auto ids = [&](const RegisterFilter& filter) { return mapped(list.matching(filter), &RegisterItem::id); };
    // The text is trimmed and matched in either case. Tejp has "löd" only in its purchase link,
    // which the search does not read.
    EXPECT_EQ(ids({.text = " LÖD "}), QList<Id>({1, 2}));
    EXPECT_EQ(ids({.category = "lödning"}), QList<Id>({2}));
    EXPECT_EQ(ids({.location = "Bänk", .image = ImageFilter::With}), QList<Id>({1}));
    EXPECT_EQ(ids({.image = ImageFilter::Without, .restockOnly = true}), QList<Id>({2, 3}));
    // Tenn and Tejp both hold 0, yet only one counts: Tenn has no alarm enabled.
    EXPECT_EQ(list.outOfStockCount(), 1);
    EXPECT_EQ(list.categories().size(), 16);
    EXPECT_EQ(list.locations(), QStringList{"Bänk"});
}

TEST(RegisterList, ResolvesASuggestedCategory)
{
    const RegisterList list(RegisterKind::Consumable);
    // Part of a word is not enough: "lödtenn" falls back, while "lödning" and "tejp" each match a
    // whole word of a category.
    EXPECT_EQ(list.resolvedCategory("lödtenn"), "Övrigt");
    EXPECT_EQ(list.resolvedCategory("lödning blyfri"), "Lödning");
    EXPECT_EQ(list.resolvedCategory("TEJP"), "Lim & tejp");
}

TEST(RegisterDraft, RefusesWhatCannotBeSaved)
{
    const auto isRefused = [](const RegisterDraft& draft) {
        return errorOf([&] { draft.validate(); }).kind() == Error::Kind::Format;
    };
    for (const char* count : {"2,5", "tre", "", "-1"})
        EXPECT_TRUE(isRefused({.name = "Tång", .quantity = count})) << count;
    constexpr auto supply = RegisterKind::Material;
    EXPECT_TRUE(isRefused({.kind = supply, .name = "Rör", .quantity = "1e999"}));
    EXPECT_TRUE(isRefused({.kind = supply, .name = "Rör", .unit = " "}));
    EXPECT_TRUE(isRefused({.kind = supply, .name = "Rör", .alertEnabled = true, .alertLevel = ""}));
    // A material takes a decimal comma, and an empty level matters only while the alarm is on.
    EXPECT_FALSE(isRefused({.kind = supply, .name = "Rör", .quantity = "2,5", .alertLevel = ""}));
}

} // namespace
} // namespace dizur
