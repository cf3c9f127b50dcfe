#include "widgets/kit/refusal.h"

#include "core/state.h"
#include "widgets/kit/label.h"
#include "widgets/kit/surface.h"

#include <QPointer>

namespace dizur {
namespace {

/// Ties a refusal line to the variable that it shows, so that the line can empty it.
class RefusalMark : public QObject {
public:
    RefusalMark(QWidget* line, Refusal* refusal) : QObject(line), line(line), refusal(refusal) {}

    /// Null when its page, dialog or section is closed, or its line is gone, since the variable may be gone too.
    Refusal* live() const
    {
        const auto* surface = ancestorOf<Surface>(line);
        return surface && surface->isShown() && !Node::isRetired(line) ? refusal : nullptr;
    }

    QWidget* const line;
    Refusal* const refusal;
};

QList<QPointer<RefusalMark>>& marks()
{
    static QList<QPointer<RefusalMark>> all;
    return all;
}

} // namespace

Refusal Refusal::of(const Error& error)
{
    const auto* refused = dynamic_cast<const RefusedInput*>(&error);
    return refused ? refused->refusal() : Refusal(error.message());
}

TextView ui::errorLine(Refusal* refusal)
{
    const TextView line = errorLine(Text([refusal] { return refusal->sentence(); }));
    marks().removeAll(nullptr);
    marks().append(new RefusalMark(line.widget(), refusal));
    return line;
}

void withdrawRefusalsAbout(const QObject* control, const void* variable)
{
    const auto* field = qobject_cast<const QWidget*>(control);
    if (!field || !variable)
        return;
    for (const QPointer<RefusalMark>& mark : marks()) {
        Refusal* refusal = mark ? mark->live() : nullptr;
        const auto* surface = refusal ? ancestorOf<Surface>(mark->line) : nullptr;
        if (surface && surface->isAncestorOf(field) && refusal->isAbout(variable))
            refusal->clear();
    }
}

void withdrawRefusals(const Callback<bool(const QString&)>& noLongerHolds)
{
    bool withdrawn = false;
    for (const QPointer<RefusalMark>& mark : marks()) {
        Refusal* refusal = mark ? mark->live() : nullptr;
        if (refusal && !refusal->isEmpty() && noLongerHolds(refusal->sentence())) {
            refusal->clear();
            withdrawn = true;
        }
    }
    if (withdrawn)
        stateChanged();
}

} // namespace dizur
