#pragma once

#include <QStringList>

namespace dizur {

/// A chapter of the built-in handbook. It has either an image or a visual.
struct Article {
    enum class Visual { None, ResistorCalculator, Transistor, Switching };

    QString title;
    QString category;
    QString image;
    Visual visual = Visual::None;
    QString summary;
    QStringList keywords;
    QStringList paragraphs;

    /// `query` is trimmed and in lower case.
    bool matches(const QString& query) const;

    bool operator==(const Article&) const = default;
};

const QList<Article>& handbook();

} // namespace dizur
