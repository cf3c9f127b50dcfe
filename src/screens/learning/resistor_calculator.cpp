/*
 * Draws a resistor and works out its value while the user picks the colours of its bands. One
 * ResistorBands holds the choice: the dropdowns write its keys through references, and the
 * picture, the value and the tolerance range read it back through closures. The calculator can be
 * placed by itself through resistorColorCalculator, and the screen sets the same card between an
 * introduction and a reminder.
 */
#include "screens/learning/resistor_calculator.h"

#include "models/learning/resistor_bands.h"
#include "widgets/kit/kit.h"

#include <QPainter>

namespace dizur {
namespace {

class ResistorPainter : public Widget<> {
public:
    // The colours are bound, not read while painting: a new list is kept in m_colors and a repaint
    // is asked for, so paintEvent works from the last list that arrived.
    explicit ResistorPainter(Value<QList<quint32>> colors)
    {
        bind(std::move(colors), [this](const QList<quint32>& now) {
            m_colors = now;
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QRectF body(0, 0, 0.62 * width(), 0.46 * height());
        body.moveCenter(QRectF(rect()).center());
        const double middle = body.center().y();

        painter.setPen(QPen(QColor::fromRgba(0xFF9E9E9E), 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(8, middle), QPointF(width() - 8, middle));
        painter.setPen(QPen(QColor::fromRgba(0xFF8D7C55), 2));
        painter.setBrush(QColor::fromRgba(0xFFE8D9A9));
        painter.drawRoundedRect(body, 0.28 * body.height(), 0.28 * body.height());

        painter.setPen(QPen(QColor::fromRgba(0x61000000), 0.8));
        const qsizetype last = m_colors.size() - 1;
        for (qsizetype i = 0; i <= last; ++i) {
            // The bands spread from 0.16 to 0.84 of the body's width, and the last is pushed 0.035
            // further to set the tolerance band apart. Four colours give last = 3 and the places
            // 0.16, 0.387, 0.613 and 0.875. The division needs at least two colours; an empty list
            // makes last -1, which skips the loop.
            const double along = 0.16 + 0.68 * double(i) / double(last) + (i == last ? 0.035 : 0);
            QRectF band(0, 0, std::clamp(0.055 * body.width(), 10.0, 24.0), 0.96 * body.height());
            band.moveCenter({body.x() + along * body.width(), middle});
            painter.setBrush(QColor::fromRgba(m_colors[i]));
            painter.drawRect(band);
        }
    }

private:
    QList<quint32> m_colors;
};

class ResistorColorCalculator : public Section {
public:
    ResistorColorCalculator()
    {
        setBody(card(column().gap(12).of({
            title(u"Interaktiv färgringskalkylator"_s),
            segmented(m_bands.bandCount, {{4, u"4 band"_s}, {5, u"5 band"_s}}),
            make<ResistorPainter>([this] { return m_bands.colors(); }).height(190),
            selectors(),
            result(),
        })));
    }

private:
    View result()
    {
        const View lines = column().gap(4).of({
            heading([this] { return m_bands.valueText(); }).size(26).selectable(),
            text([this] { return u"Toleransområde: "_s + m_bands.rangeText(); }).selectable(),
        });
        return panel(lines).background(Tone::PrimaryContainer).radius(10).padding(16);
    }

    View selectors()
    {
        using Band = const ResistorBandOption&;
        const auto isDigit = [](Band color) { return color.digit.has_value(); };
        // The first band takes digits above 0, so that the number gets no leading zero. A colour
        // without a digit is left out by the same test, since an empty optional compares less than
        // 0.
        return wrap({
            bandDropdown(u"Band 1 · siffra"_s, m_bands.band1, [](Band color) { return color.digit > 0; }),
            bandDropdown(u"Band 2 · siffra"_s, m_bands.band2, isDigit),
            bandDropdown(u"Band 3 · siffra"_s, m_bands.band3, isDigit).visibleWhen([this] {
                return m_bands.bandCount == 5;
            }),
            bandDropdown(u"Multiplikator"_s, m_bands.multiplier, [](Band) { return true; }),
            bandDropdown(u"Tolerans"_s, m_bands.tolerance, [](Band color) { return color.tolerance.has_value(); }),
        });
    }

    // The field edits `key` in place and the swatch closure holds the same reference, so `key`
    // must outlive the field; here it is a member of m_bands. The filter is a plain function
    // pointer, which takes only lambdas without captures.
    static FieldView bandDropdown(const QString& label, QString& key, bool (*isOffered)(const ResistorBandOption&))
    {
        QList<Option<QString>> options;
        for (const ResistorBandOption& color : resistorColors()) {
            if (isOffered(color))
                options.append({.value = color.key, .label = color.name, .swatch = color.color});
        }
        return dropdown(label, key, options)
            .swatch([&key] { return QColor::fromRgba(resistorColor(key).color); })
            .width(180);
    }

    ResistorBands m_bands;
};

} // namespace

View resistorColorCalculator()
{
    return make<ResistorColorCalculator>();
}

DummiesResistorCalculatorScreen::DummiesResistorCalculatorScreen()
{
    const View reminder = text(u"4 band: två siffror + multiplikator + tolerans.\n"
                               "5 band: tre siffror + multiplikator + tolerans.\n"
                               "Toleransbandet sitter ofta lite längre från de andra banden."_s);
    setTitle(u"Färgringskalkylator"_s);
    setBody(scrollable().contentWidth(980).of(column().gap(12).of({
        heading(u"Räkna ut motstånd med färgringar"_s),
        text(u"Välj färgen på banden så räknar Dizur ut resistans, tolerans och min/max-värde direkt."_s).muted(),
        resistorColorCalculator(),
        titledCard(u"Kom ihåg"_s, {reminder}),
    })));
}

} // namespace dizur
