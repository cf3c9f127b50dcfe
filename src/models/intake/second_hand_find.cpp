/*
 * Reads a find's stored JSON for display: titles and action labels get a Swedish fallback where
 * the text is absent, and image ids come out only for a usable public id.
 */
#include "models/intake/second_hand_find.h"

#include "core/lists.h"
#include "core/text.h"

namespace dizur {

const QList<FindAction>& findActions()
{
    static const QList<FindAction> actions{
        {u"repair"_s, u"Reparera"_s, u"Reparation"_s},
        {u"project"_s, u"Skapa projekt"_s, u"Projekt"_s},
        {u"donor"_s, u"Donorobjekt"_s, u"Donorobjekt"_s},
        {u"harvest"_s, u"Plocka komponenter"_s, u"Plocka komponenter"_s},
        {u"reference"_s, u"Spara som referens"_s, u"Referens"_s},
    };
    return actions;
}

QString FindComponent::title() const
{
    return joinNonEmpty({m_json["name"].text(u"Komponent"_s), m_json["part_number"].text()}, u" · ");
}

QString SecondHandFind::title() const
{
    return m_json["title"].text(u"Mottaget fynd"_s);
}

QList<Id> SecondHandFind::imageIds() const
{
    // As a path segment, one dot means the same folder and two the one above, so neither can name
    // a find.
    if (const QString find = publicId(); isBlank(find) || find == u"." || find == u"..")
        return {};
    return mapped(filtered(m_json["image_ids"].items(), &Json::isNumber),
        [](const Json& id) { return id.optTruncated().value_or(0); });
}

QString SecondHandFind::actionLabel() const
{
    // An undecided find has an empty text here, which is the key of no action.
    const auto action =
        firstWhere(findActions(), [&](const FindAction& it) { return it.key == m_json["action"].text(); });
    return action ? action->label : u"Inte behandlat"_s;
}

} // namespace dizur
