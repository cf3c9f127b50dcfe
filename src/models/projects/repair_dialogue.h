#pragma once

#include <QList>
#include <QString>

// The text of an imported journal entry: a conversation, in which fixed marker lines tell who said what.
namespace dizur {

struct DialogSection {
    QString label;
    QString body;
    bool isUser = false;

    bool operator==(const DialogSection&) const = default;
};

/// In the order of the text. No role is ever guessed: a text without markers is one section that says so.
QList<DialogSection> explicitSections(QString text);

/// A text with its headings and double asterisks turned into bold stretches. All other Markdown stays as typed.
struct ReadableMarkdown {
    struct Stretch {
        qsizetype start = 0;
        qsizetype length = 0;
    };

    explicit ReadableMarkdown(const QString& markdown);

    QString text;
    QList<Stretch> bold;
};

} // namespace dizur
