#include "widgets/kit/dynamic.h"

#include "widgets/kit/label.h"

#include <QPointer>

namespace dizur {
namespace {

class Responsive : public Slot {
public:
    Responsive(int wideFrom, Builder wide, Builder narrow) : m_wideFrom(wideFrom)
    {
        sizing.fillsWidth = true;
        bind([this, wide, narrow, built = std::optional<bool>()]() mutable {
            if (std::exchange(built, m_wide) != m_wide)
                rebuild(m_wide ? wide : narrow);
        });
    }

protected:
    void arrange(QRect area) override
    {
        if (const bool wide = area.width() >= m_wideFrom; isVisible() && std::exchange(m_wide, wide) != wide)
            refresh(this);
        Slot::arrange(area);
    }

    void showEvent(QShowEvent*) override { relayout(this); }

private:
    int m_wideFrom;
    bool m_wide = true;
};

} // namespace

View buildSafely(const Builder& build)
{
    try {
        return build ? build() : View();
    } catch (const std::exception&) {
        return errorLine(Error::current().message());
    }
}

void Slot::rebuild(const Builder& build)
{
    for (QWidget* old : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        retireAfterDialogs(old);
    add(buildSafely(build).widget());
}

void Slot::replace(const Builder& build)
{
    for (QWidget* old : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        retire(old);
    add(buildSafely(build).widget());
}

Sizing Slot::effectiveSizing() const
{
    Sizing result = Box::effectiveSizing();
    if (const QList<QWidget*> children = shownChildren(); !children.isEmpty()) {
        const Sizing inner = sizingOf(children.first());
        result.fillsWidth |= inner.fillsWidth;
        result.grow = result.grow ? result.grow : inner.grow;
    }
    return result;
}

FlowView detail::fillFrom(FlowView flow, std::shared_ptr<ItemSource> source)
{
    auto* box = static_cast<Box*>(flow.widget());
    box->bind([box, source, rows = std::vector<ItemSource::Row>()]() mutable {
        if (!source->update())
            return;
        std::vector<ItemSource::Row> old = std::exchange(rows, {});
        bool inOrder = true;
        for (qsizetype i = 0; i < source->count(); ++i) {
            const auto kept = std::ranges::find_if(old, [&](const auto& row) { return source->stillShows(row, i); });
            if (kept == old.end()) {
                rows.push_back(source->build(i));
                box->add(rows.back().view.widget());
                inOrder = false;
                continue;
            }
            inOrder &= kept == old.begin();
            rows.push_back(std::move(*kept));
            old.erase(kept);
            if (!inOrder && rows.back().view) {
                rows.back().view.widget()->raise();
                relayout(box);
            }
        }
        for (const ItemSource::Row& row : old)
            retireAfterDialogs(row.view.widget());
    });
    return flow;
}

AnyView ui::when(Condition condition, Builder then, Builder otherwise)
{
    return rebuildOn(condition, [then, otherwise](bool holds) { return buildSafely(holds ? then : otherwise); });
}

AnyView ui::responsive(int wideFrom, Builder wide, Builder narrow)
{
    return make<Responsive>(wideFrom, std::move(wide), std::move(narrow));
}

} // namespace dizur
