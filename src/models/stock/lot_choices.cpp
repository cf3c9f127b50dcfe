/*
 * Supplies the suggestion lists for the lot forms. Each fixed list is split from one string on the
 * first call and then kept, so the returned reference stays valid while the program runs.
 * categoryChoices() hands the fixed and the given categories together to distinctTexts(), so the
 * fixed ones get no place of their own in the order.
 */
#include "models/stock/lot_choices.h"

#include "core/lists.h"

namespace dizur {

using namespace Qt::StringLiterals;

const QStringList& componentCategories()
{
    static const QStringList categories =
        u"Motstånd|Kondensator|Diod|LED|Transistor|IC|Kontakt|Relä|Spole|Sensor|Brytare|Säkring|Kristall / oscillator|"
        u"Potentiometer|Transformator|Modul / kretskort|Mekanisk del|Kabel|Övrigt"_s.split(u'|');
    return categories;
}

QStringList categoryChoices(const QStringList& used)
{
    return distinctTexts(componentCategories() + used);
}

const QStringList& unitChoices()
{
    static const QStringList units = u"Ω|kΩ|MΩ|pF|nF|µF|mF|V|A|mA|H|mH|µH"_s.split(u'|');
    return units;
}

const QStringList& mountingChoices()
{
    static const QStringList mountings = u"THT|SMD|Panel|Kabel|Annat"_s.split(u'|');
    return mountings;
}

const QStringList& packageChoices()
{
    static const QStringList packages =
        u"DIP-4|DIP-8|DIP-14|DIP-16|DIP-18|DIP-20|DIP-28|SOIC-8|SOIC-14|SOIC-16|TSSOP-8|TSSOP-14|TSSOP-16|QFN|QFP|TQFP|"
        u"BGA|SOT-23|SOT-89|SOT-223|TO-92|TO-220|TO-252 / DPAK|TO-263 / D2PAK|0201|0402|0603|0805|1206|1210|1812"_s
            .split(u'|');
    return packages;
}

QStringList distinctTexts(QStringList texts)
{
    // Duplicates go first: at most one empty text is then left, which a single removeOne() takes
    // out.
    texts.removeDuplicates();
    texts.removeOne(QString());
    sortBy(texts, [](const QString& text) { return text.toLower(); });
    return texts;
}

} // namespace dizur
