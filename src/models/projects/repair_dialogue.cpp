/*
 * Prepares imported text for display in two independent ways. explicitSections cuts it at marker
 * lines into labelled sections, while ReadableMarkdown removes heading signs and double asterisks
 * and records which stretches of the result are bold.
 */
#include "models/projects/repair_dialogue.h"

#include "core/lists.h"
#include "core/text.h"

namespace dizur {
namespace {

struct Role {
    QRegularExpression markerLine;
    QString label;
    bool isUser = false;
};

struct Marker {
    qsizetype start;
    qsizetype end;
    // Points into the static array in findMarkers, so it stays valid after that function returns.
    const Role* role;
};

QList<Marker> findMarkers(const QString& text)
{
    const auto line = [](QStringView source) { return pattern(source, QRegularExpression::MultilineOption); };
    static const Role roles[] = {
        {line(uR"(^\*\*Användarens originaltext:\*\*\s*$)"), u"Du · originaltext"_s, true},
        {line(uR"(^\*\*Assistentens ordagranna utdrag \(historik\):\*\*\s*$)"), u"AI · historiskt utdrag"_s},
        {line(uR"(^\*\*Utökad återgivning av assistentens historiska svar\*\*.*)"),
            u"AI · utökad manuell återgivning"_s},
    };
    QList<Marker> markers;
    for (const Role& role : roles) {
        for (const QRegularExpressionMatch& match : role.markerLine.globalMatch(text))
            markers.append({match.capturedStart(), match.capturedEnd(), &role});
    }
    // The markers were gathered role by role; explicitSections needs them by position, as each
    // section ends where the next marker starts.
    sortBy(markers, &Marker::start);
    return markers;
}

// Expects a trimmed body and removes at most one rule at each end: "---\nHej\n---" becomes "Hej".
QString withoutRules(QString body)
{
    if (body.startsWith(u"---\n"))
        body = trim(body.mid(4));
    return body.endsWith(u"\n---") ? trim(body.chopped(4)) : body;
}

} // namespace

QList<DialogSection> explicitSections(QString text)
{
    static const QRegularExpression header = pattern(uR"(\A\[ChatGPT · [^\n]+\]\s*\n)");
    // Without a match the captured length is 0 and the text stays whole.
    text = text.mid(header.match(text).capturedLength());
    const QList<Marker> markers = findMarkers(text);
    if (markers.isEmpty())
        return {{u"Importerad källtext · roller ej verifierade"_s, text}};

    QList<DialogSection> sections{{u"Bakgrund/källanteckning"_s, trim(text.left(markers.first().start))}};
    for (qsizetype i = 0; i < markers.size(); ++i) {
        const Marker& marker = markers[i];
        const qsizetype end = i + 1 < markers.size() ? markers[i + 1].start : text.size();
        const QString body = withoutRules(trim(text.sliced(marker.end, end - marker.end)));
        sections.append({marker.role->label, body, marker.role->isUser});
    }
    // Also drops the background section when nothing stands before the first marker.
    sections.removeIf([](const DialogSection& section) { return section.body.isEmpty(); });
    return sections;
}

ReadableMarkdown::ReadableMarkdown(const QString& markdown)
{
    for (QStringView line : QStringView(markdown).split(u'\n')) {
        const bool isHeading = line.startsWith(u"### ") || line.startsWith(u"## ") || line.startsWith(u"# ");
        if (isHeading)
            line = line.sliced(line.indexOf(u' ') + 1);
        // Starts anew on each line, so an unclosed pair of asterisks is bold only to the end of
        // its line. "a **b** c" gives the pieces "a ", "b" and " c", and the bold stretch {2, 1}
        // in "a b c".
        bool isMarked = false;
        for (const QStringView piece : line.split(u"**")) {
            if ((isHeading || isMarked) && !piece.isEmpty())
                bold.append({text.size(), piece.size()});
            text += piece;
            isMarked = !isMarked;
        }
        text += u'\n';
    }
    // Removes the line break added after the last line. Splitting yields at least one line, even
    // for an empty text.
    text.chop(1);
}

} // namespace dizur
