#include "widgets/kit/refusal.h"

#include "core/state.h"
#include "core/text.h"
#include "widgets/kit/label.h"
#include "widgets/kit/surface.h"

#include <QPointer>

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

/// Whether `name` stands in `text` as a word of its own, and not as a part of a longer one.
bool names(const QString& text, const QString& name)
{
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || !text[at - 1].isLetterOrNumber()) && (end == text.size() || !text[end].isLetterOrNumber()))
            return true;
    }
    return false;
}

} // namespace

TextView ui::errorLine(QString* refusal)
{
    const TextView line = errorLine(Text(static_cast<const QString*>(refusal)));
    marks().removeAll(nullptr);
    marks().append(new RefusalMark(line.widget(), refusal));
    return line;
}

void withdrawRefusalsNaming(const QWidget* field, const QString& label)
{
    QString name = trim(label);
    if (name.endsWith(u'*'))
        name = trim(name.chopped(1));
    if (name.isEmpty())
        return;
    for (const QPointer<RefusalMark>& mark : marks()) {
        QString* refusal = mark ? mark->live() : nullptr;
        const auto* surface = refusal ? ancestorOf<Surface>(mark->line) : nullptr;
        if (surface && surface->isAncestorOf(field) && names(*refusal, name))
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
