#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace dizur {

/// A colour of the resistor code, and what it means in each place.
struct ResistorBandOption {
    QString key;
    QString name;
    quint32 color;
    std::optional<int> digit;
    double multiplier;
    std::optional<double> tolerance;
};

const QList<ResistorBandOption>& resistorColors();

/// The bands of one resistor, by their colours' keys. The third digit counts only with five bands.
struct ResistorBands {
    int bandCount = 4;
    QString band1 = QStringLiteral("brown");
    QString band2 = QStringLiteral("black");
    QString band3 = QStringLiteral("black");
    QString multiplier = QStringLiteral("red");
    QString tolerance = QStringLiteral("gold");

    double ohms() const;
    double tolerancePercent() const;

    /// "4.7 kΩ  ±5 %", and "4.465 kΩ – 4.935 kΩ".
    QString valueText() const;
    QString rangeText() const;

    /// From left to right.
    QList<quint32> colors() const;
};

const ResistorBandOption& resistorColor(const QString& key);
QString formatOhms(double ohms);

} // namespace dizur
