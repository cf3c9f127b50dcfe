/*
 * Parses the same stock with Json and with QJsonDocument, and asks that Json take no longer. A
 * ratio is compared, not a time, so the budget does not hang on the speed of the machine.
 */
#include "budget.h"

#include <QJsonDocument>

namespace dizur {

TEST(JsonBench, ParsesStockAsFastAsQt)
{
    Json lot = R"({"component_id":12,"location_id":7,"location":"Skåp A / Låda 12","part_number":"RC0805FR-074K7L",
        "category":"Motstånd","subtype":"Tjockfilm","manufacturer":"Exempel","package":"0805","mounting_type":"SMD",
        "value_number":4700.0,"value_unit":"Ω","tolerance_percent":1.0,"voltage_rating_v":null,"power_rating_w":0.125,
        "dielectric":null,"polarity":null,"pin_count":2,"pitch_mm":null,"gender":null,"notes":"Från ett nätaggregat",
        "datasheet_url":null,"purchase_url":null,"estimated_new_price":0.4,"quantity":120,"unit_cost":0.25,
        "thumbnail_image_id":null,"created_at":"2025-03-09T12:00:00.000Z"})"_json;
    Json stock;
    // 54,000 lots of about 650 bytes each give the 35 MB.
    for (int id = 0; id < 54'000; ++id)
        stock.append(lot.with("id", id).with("name", u"Motstånd "_s + intText(id)));
    // Written out before the timing starts, so that both parsers read the same bytes and neither
    // pays for making them.
    const QByteArray text = stock.toUtf8();

    const double ours = millisecondsOf([&] { Json::parse(text); }, 5);
    const double qts = millisecondsOf([&] { QJsonDocument::fromJson(text); }, 5);
    budget("Parsing 35 MB of stock, against QJsonDocument", ours / qts, 1, "times");
}

} // namespace dizur
