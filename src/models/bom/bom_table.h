#pragma once

#include <QStringList>

#include <optional>

namespace dizur {

/// The column that fills each role, if any.
struct BomColumns {
    using Column = std::optional<qsizetype>;

    Column quantity;
    Column value;
    Column package;
    Column partNumber;
    Column designator;
};

/// A component list in a CSV or TSV file.
struct BomTable {
    QStringList header;
    QList<QStringList> rows;

    /// Nothing unless the first line shows a separator and another line follows.
    static std::optional<BomTable> parse(const QString& text);

    /// For each role, the leftmost column whose header names it.
    BomColumns proposedColumns() const;
    /// The rows as lines that parseBomText() reads. Empty when the columns give none.
    QString listText(const BomColumns& columns) const;
};

/// The trimmed cells of one line. Quotes protect a separator, and two in a row within quotes stand for one.
QStringList splitDelimitedLine(QStringView line, QChar separator);

} // namespace dizur
