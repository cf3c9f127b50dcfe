#include "widgets/kit/refusal.h"

#include "core/state.h"
#include "core/text.h"
#include "widgets/kit/label.h"
#include "widgets/kit/surface.h"

#include <QPointer>

#include <algorithm>

namespace dizur {
namespace {

/// Ties a refusal line to the variable that it shows, so that the line can empty it.
class RefusalMark : public QObject {
public:
    RefusalMark(QWidget* line, QString* refusal) : QObject(line), line(line), refusal(refusal) {}

    /// Null when its page, dialog or section is closed, or its line is gone, since the variable may be gone too.
    QString* live() const
    {
        const auto* surface = ancestorOf<Surface>(line);
        return surface && surface->isShown() && !Node::isRetired(line) ? refusal : nullptr;
    }

    QWidget* const line;
    QString* const refusal;
};

QList<QPointer<RefusalMark>>& marks()
{
    static QList<QPointer<RefusalMark>> all;
    return all;
}

/// A letter, a digit or a hyphen, which joins the parts of a word such as "projekt-ID".
bool isWordPart(QChar character)
{
    return character.isLetterOrNumber() || character == u'-';
}

/// The endings with which Swedish names a thing known or many ("namnet", "åtgärden", "mätvärdet", "enheterna"): a
/// refusal that says "Namnet är upptaget." speaks of the field "Namn".
bool endsAsAnInflection(const QString& text, qsizetype at)
{
    static const QStringList endings{
        u"arna"_s, u"erna"_s, u"orna"_s, u"en"_s, u"et"_s, u"na"_s, u"ar"_s, u"er"_s, u"or"_s, u"n"_s, u"t"_s};
    return std::ranges::any_of(endings, [&](const QString& ending) {
        const qsizetype end = at + ending.size();
        return QStringView(text).sliced(at).startsWith(ending) && (end == text.size() || !isWordPart(text[end]));
    });
}

/// Whether `name` stands in `text` as a word or words of its own, also with an ending that makes it the known or the
/// many of its kind, and not as a part of a longer word.
bool standsIn(const QString& text, const QString& name)
{
    // A name of one or two letters, such as "ID", would take too many words with an ending for its own.
    const bool inflects = name.size() >= 3 && name.back().isLetter();
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        if (at > 0 && isWordPart(text[at - 1]))
            continue;
        if (end == text.size() || !isWordPart(text[end]) || (inflects && endsAsAnInflection(text, end)))
            return true;
    }
    return false;
}

QStringList wordsOf(const QString& text)
{
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool inWord = i < text.size() && isWordPart(text[i]);
        if (inWord && start < 0)
            start = i;
        if (!inWord && start >= 0) {
            words.append(text.sliced(start, i - start));
            start = -1;
        }
    }
    return words;
}

/// The word that a label of several words stands for: the last one before a preposition or "att", which begin what
/// is said about it ("Nuvarande mängd", "Orsak till korrigering", "Antal att ta ut"). A word of one or two letters,
/// such as a unit, is none.
QString mainWordOf(const QString& name)
{
    static const QStringList follows{u"att"_s, u"av"_s, u"efter"_s, u"från"_s, u"för"_s, u"i"_s, u"med"_s, u"mot"_s,
        u"om"_s, u"per"_s, u"på"_s, u"som"_s, u"till"_s, u"under"_s, u"utan"_s, u"vid"_s};
    QString main;
    for (const QString& word : wordsOf(name)) {
        if (follows.contains(word))
            break;
        if (word.size() >= 3)
            main = word;
    }
    return main;
}

/// The names by which a refusal may call the field labelled `label`, in lower case: the label as it stands, without a
/// closing "*", and each of its alternatives ("Kapsling / footprint") without what it says aside, with its main word.
QStringList namesOfLabel(const QString& label)
{
    QString whole = trim(label.toLower());
    if (whole.endsWith(u'*'))
        whole = trim(whole.chopped(1));
    if (whole.isEmpty())
        return {};
    QStringList names{whole};
    // What stands in brackets, or after a comma, a colon, a dash or a question mark, says more about the field.
    static const QRegularExpression aside = pattern(uR"(\([^)]*\)?|[,:?–].*)");
    for (const QString& alternative : QString(whole).remove(aside).split(u'/')) {
        for (const QString& name : {trim(alternative), mainWordOf(alternative)}) {
            if (!name.isEmpty() && !names.contains(name))
                names.append(name);
        }
    }
    return names;
}

} // namespace

bool refusalNames(const QString& refusal, const QString& label)
{
    const QString text = refusal.toLower();
    const QStringList names = namesOfLabel(label);
    return std::ranges::any_of(names, [&text](const QString& name) { return standsIn(text, name); });
}

TextView ui::errorLine(QString* refusal)
{
    const TextView line = errorLine(Text(static_cast<const QString*>(refusal)));
    marks().removeAll(nullptr);
    marks().append(new RefusalMark(line.widget(), refusal));
    return line;
}

void withdrawRefusalsNaming(const QWidget* field, const QString& label)
{
    for (const QPointer<RefusalMark>& mark : marks()) {
        QString* refusal = mark ? mark->live() : nullptr;
        const auto* surface = refusal ? ancestorOf<Surface>(mark->line) : nullptr;
        if (surface && surface->isAncestorOf(field) && !refusal->isEmpty() && refusalNames(*refusal, label))
            refusal->clear();
    }
}

void withdrawRefusals(const Callback<bool(const QString&)>& noLongerHolds)
{
    bool withdrawn = false;
    for (const QPointer<RefusalMark>& mark : marks()) {
        QString* refusal = mark ? mark->live() : nullptr;
        if (refusal && !refusal->isEmpty() && noLongerHolds(*refusal)) {
            refusal->clear();
            withdrawn = true;
        }
    }
    if (withdrawn)
        stateChanged();
}

} // namespace dizur
