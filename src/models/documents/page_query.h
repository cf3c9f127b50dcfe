#pragma once

#include <QStringList>

#include <optional>

namespace dizur {

/// An offline content search: whole words that must all be on one page, whatever their case and accents.
class PageQuery {
public:
    /// Throws a format error unless the text has 1 to 16 words and at most 256 code points.
    explicit PageQuery(const QString& text);

    const QStringList& words() const { return m_words; }

    /// The text around the first of the words; nothing unless the page holds them all.
    std::optional<QString> excerptOf(const QString& page) const;

private:
    QStringList m_words;
};

} // namespace dizur
