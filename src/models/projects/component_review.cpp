/*
 * Copies three texts out of an AI proposal so that they can be edited, and writes them with the
 * proposal's other fields as lines of text. The proposal is kept whole beside the copies, so
 * isCorrected() can build the starting texts again and compare.
 */
#include "models/projects/component_review.h"

#include "core/text.h"

namespace dizur {

ComponentReview ComponentReview::of(const Json& proposal)
{
    return {proposal, proposal["name"].text(), proposal["part_number"].text(), proposal["description"].text()};
}

bool ComponentReview::isCorrected() const
{
    // The texts are compared untrimmed, so an added space at the end counts as a correction
    // although summary() trims it away.
    const ComponentReview proposed = of(proposal);
    return name != proposed.name || partNumber != proposed.partNumber || note != proposed.note;
}

QString ComponentReview::summary(qsizetype photoCount) const
{
    static constexpr std::pair<QStringView, const char*> traits[] = {{u"Kategori", "category"},
        {u"Typ / variant", "subtype"}, {u"Tillverkare", "manufacturer"}, {u"Kapsling", "package"},
        {u"Montering", "mounting_type"}, {u"Polaritet", "polarity"}, {u"Datablad (förslag)", "datasheet_url"}};

    QStringList lines{u"Komponentidentifiering – AI-förslag, granskat av användaren"_s};
    const auto add = [&](QStringView label, const QString& value) {
        if (!value.isEmpty())
            lines.append(label.toString() + u": "_s + value);
    };
    // The fallback is what keeps this line in place when the name is blank, since add() drops
    // empty values.
    add(u"Namn", orElse(trim(name), u"Ej identifierat"_s));
    add(u"Artikelnummer", trim(partNumber));
    for (const auto& [label, key] : traits) {
        if (const QString value = proposal[key].rowText(); value != u"null")
            add(label, value);
    }
    // A value without a unit leaves a space at the end, as in "4.7 ", which the trim removes.
    if (const Json& value = proposal["value_number"]; !value.isNull())
        add(u"Föreslaget nominellt värde", trim(value.text() + u' ' + proposal["value_unit"].text()));
    add(u"Beskrivning / användarens justering", trim(note));
    // A confidence that is not a number, such as a text, gets no line.
    if (const Json& confidence = proposal["confidence"]; confidence.isNumber())
        add(u"AI-konfidens (modellens uppskattning)", confidence.text());
    add(u"AI-modell", proposal["model"].text());
    if (const Json& cost = proposal["ai_cost_sek"]; cost.isNumber())
        add(u"Rapporterad AI-kostnad", cost.text() + u" kr"_s);
    add(u"Bilder", intText(photoCount) + u" projektbilagor"_s);
    lines.append(u"Obs: identifieringen är inte en lagerinventering eller verifierad mätning."_s);
    return lines.join(u'\n');
}

} // namespace dizur
