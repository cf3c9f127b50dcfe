/*
 * Checks how the texts of a lot form become fields to save, and which categories the form offers.
 * A draft holds each input as typed; fields() trims and parses them all, and throws with a message
 * naming the field when a number cannot be used.
 */
#include "models/stock/lot_choices.h"
#include "models/stock/lot_draft.h"
#include "support/testing.h"

namespace dizur {

TEST(LotDraft, SavesWhatWasTypedAndKeepsTheRest)
{
    LotDraft draft = LotDraft::of(R"({"name":"R","package_name":"0805","pin_count":8.0,"pitch_mm":2.54,"location_id":3,
        "notes":"Gammal"})"_json);
    // Blanks go and the decimal comma is read as a point, so this becomes -4.7. A value may be
    // negative, unlike the ratings and counts refused further down.
    draft.valueNumber = " -4,7 ";
    draft.valueUnit = " kΩ";
    // A blank text clears the old note: the expected description has none.
    draft.notes = " ";

    const LotFields fields = draft.fields();
    EXPECT_EQ(fields.description(),
        LotFields::of(R"({"name":"R","package":"0805","pin_count":8,"pitch_mm":2.54,
        "value_number":-4.7,"value_unit":"kΩ"})"_json)
            .description());
    // Compared on its own, as the description is equal without any location.
    EXPECT_EQ(fields.locationId, 3);
}

TEST(LotDraft, ACategoryIsSavedAsTypedTrimmed)
{
    const std::pair<QString, std::optional<QString>> cases[] = {
        {" DIOD ", "DIOD"}, {"motstånd", "motstånd"}, {"Givare ", "Givare"}, {" ", std::nullopt}};
    for (const auto& [typed, saved] : cases) {
        LotDraft draft;
        draft.category = typed;
        EXPECT_EQ(draft.fields().category, saved) << typed;
    }
}

TEST(LotDraft, RefusesAMistypedNumberInsteadOfErasingIt)
{
    // The sign, the comma and the form are judged per field: "8,0" is no pin count, though -4,7 is
    // a good value. "inf" and a number with both point and comma are refused too.
    const std::tuple<LotDraft::Field, QString, QString> cases[] = {
        {&LotDraft::valueNumber, "4k7", "Ogiltigt tal: Värde."},
        {&LotDraft::pinCount, "8,0", "Ogiltigt tal: Antal pinnar."},
        {&LotDraft::powerRating, "inf", "Ogiltigt tal: Effekt W."},
        {&LotDraft::estimatedNewPrice, "1.000,5", "Ogiltigt tal: Ungefärligt nypris/st."},
        {&LotDraft::estimatedNewPrice, "-12,50", "Ogiltigt tal: Ungefärligt nypris/st."},
        {&LotDraft::tolerancePercent, "-5", "Ogiltigt tal: Tolerans %."},
        {&LotDraft::pinCount, "-8", "Ogiltigt tal: Antal pinnar."},
        {&LotDraft::voltageRating, "-50", "Ogiltigt tal: Märkspänning V."},
    };
    for (const auto& [field, text, message] : cases) {
        LotDraft draft;
        draft.*field = text;
        EXPECT_EQ(errorOf([&] { draft.fields(); }).message(), message);
    }
}

TEST(LotChoices, OffersUsedCategoriesBesideTheFixedOnes)
{
    const QStringList choices = categoryChoices({"motstånd", "", "IC", "Ägg"});
    EXPECT_EQ(choices.size(), 21);
    // A used category that differs from a fixed one just by case stays a choice of its own, right
    // after it.
    EXPECT_EQ(choices.indexOf("motstånd"), choices.indexOf("Motstånd") + 1);
    // Swedish order puts Ä after the letters up to Z and before Ö.
    EXPECT_EQ(choices.last(3), (QStringList{"Transistor", "Ägg", "Övrigt"}));
}

} // namespace dizur
