#include "widgets/kit/scrolling.h"

#include "widgets/kit/user_input.h"

#include <QApplication>

#include <deque>
#include <map>
#include <numeric>

namespace dizur {
namespace {

/// A line holds one row, or one for each column. Lines that have not been seen yet have an estimated height.
class VirtualList : public Scroller {
public:
    explicit VirtualList(std::shared_ptr<ItemSource> source) : m_source(std::move(source))
    {
        for (Box* part : {header, empty, footer})
            add(part);
        bind([this] { readItems(); });
    }

    Box* const header = new Box;
    Box* const empty = new Box;
    Box* const footer = new Box;
    int gap = 8;

    /// Cells of another width have other heights, so those are estimated anew.
    void setCellWidth(int width)
    {
        m_cellWidth = width;
        m_estimated = false;
        relayout(this);
    }

protected:
    int measureWidth() const override { return 480; }

    /// Where nothing gives it a height, a short list takes what it needs.
    int measureHeight(int width) const override
    {
        const int inner = innerWidth(width);
        const int rows =
            m_heights.empty() ? int(std::min<qsizetype>(m_source->count(), 20)) * m_estimate : rowsHeight();
        return std::min(600, topOfRows(inner) + (m_source->count() ? rows : heightOf(empty, inner)) + belowRows(inner));
    }

    int offsetOfIndex(qsizetype index) const override
    {
        const qsizetype line = std::clamp<qsizetype>(index / m_columns, 0, std::ssize(m_heights));
        return topOfRows(innerWidth(width())) + heightOfLines(line) - gap;
    }

    void arrangeContent() override
    {
        const int inner = innerWidth(width());
        m_columns = m_cellWidth > 0 ? std::max(1, (inner + gap) / (m_cellWidth + gap)) : 1;
        m_heights.resize((m_source->count() + m_columns - 1) / m_columns, m_estimate);

        const int top = topOfRows(inner);
        const int roomForEmpty = height() - top - belowRows(inner);
        const int heightBefore = rowsHeight();
        const auto middle = [&] {
            return m_heights.empty() ? std::max(heightOf(empty, inner), roomForEmpty) : rowsHeight();
        };

        // Measuring moves the end, which may move the offset and bring further rows in sight.
        setExtent(top + middle() + belowRows(inner));
        for (int pass = 0; pass < 8; ++pass) {
            const int before = offset();
            measureLinesInSight(top, inner);
            setExtent(top + middle() + belowRows(inner));
            if (offset() == before)
                break;
        }

        place(header, {innerLeft(), padding.top() - offset(), inner, heightOf(header, inner)});
        place(empty, {innerLeft(), top - offset(), inner, m_heights.empty() ? middle() : 0});
        place(footer, {innerLeft(), top + middle() + gap - offset(), inner, heightOf(footer, inner)});
        placeRows(top, inner);
        if (rowsHeight() != heightBefore && std::min(rowsHeight(), heightBefore) < 600)
            relayout(this);
    }

private:
    /// Beyond the edges, so that Tab finds the next row.
    static constexpr int overscan = 24;

    int topOfRows(int inner) const
    {
        const int height = heightOf(header, inner);
        return padding.top() + (height ? height + gap : 0);
    }

    int belowRows(int inner) const
    {
        const int height = heightOf(footer, inner);
        return bottomPadding() + (height ? height + gap : 0);
    }

    int heightOfLines(qsizetype count) const { return std::accumulate(m_heights.data(), m_heights.data() + count, 0); }
    int rowsHeight() const { return std::max(0, heightOfLines(std::ssize(m_heights)) - gap); }
    int widthOfCell(int inner) const { return (inner + gap) / m_columns - gap; }

    void readItems()
    {
        const qsizetype countBefore = m_source->count();
        const bool changed = m_source->update();
        if (empty->isHidden() != (m_source->count() > 0))
            empty->setVisible(m_source->count() == 0);
        if (!changed)
            return;

        // A row that no longer shows its index may still serve a neighbouring one, as after an insertion.
        bool moved = m_source->count() != countBefore;
        const qsizetype inSight = std::ssize(m_rows);
        std::map<qsizetype, ItemSource::Row> kept;
        for (auto& [index, row] : m_rows) {
            const auto fits = [&](qsizetype at) {
                return at >= 0 && at < m_source->count() && !kept.contains(at) && m_source->stillShows(row, at);
            };
            const std::array places = {index, index - 1, index + 1};
            const auto place = std::ranges::find_if(places, fits);
            moved |= place != places.begin();
            if (place == places.end())
                setAside(std::move(row));
            else
                kept.emplace(*place, std::move(row));
        }
        m_rows = std::move(kept);
        // Enough for the rows of the last two searches, as when a key is typed and taken back.
        while (std::ssize(m_spares) > 2 * inSight) {
            retireAfterDialogs(m_spares.front().view.widget());
            m_spares.pop_front();
        }
        if (moved)
            relayout(this);
    }

    /// A row that a filter took away is kept, hidden, to show its item again without building it anew. One that
    /// holds the focus or what the user typed is retired: nothing unseen may keep a change for a later question.
    void setAside(ItemSource::Row row)
    {
        QWidget* widget = row.view.widget();
        if (!widget)
            return;
        const auto holdsInput = [widget] {
            return dynamic_cast<const UserInput*>(widget)
                || std::ranges::any_of(widget->findChildren<QObject*>(),
                    [](const QObject* child) { return dynamic_cast<const UserInput*>(child); });
        };
        if (widget->isAncestorOf(QApplication::focusWidget()) || holdsInput())
            return retireAfterDialogs(widget);
        setResting(widget, true);
        m_spares.push_back(std::move(row));
    }

    /// The row that was set aside for the item at `index`, if any.
    std::optional<ItemSource::Row> spareFor(qsizetype index)
    {
        const auto spare = std::ranges::find_if(
            m_spares, [&](const ItemSource::Row& row) { return m_source->stillShows(row, index); });
        if (spare == m_spares.end())
            return std::nullopt;
        ItemSource::Row row = std::move(*spare);
        m_spares.erase(spare);
        setResting(row.view.widget(), false);
        return row;
    }

    QWidget* rowAt(qsizetype index)
    {
        auto [entry, isNew] = m_rows.try_emplace(index);
        if (isNew) {
            QWidget* widget = nullptr;
            if (auto spare = spareFor(index)) {
                entry->second = std::move(*spare);
                widget = entry->second.view.widget();
            } else {
                entry->second = m_source->build(index);
                entry->second.view = view(entry->second.view);
                widget = entry->second.view.widget();
                add(widget);
            }
            refresh(widget);
            // The order of the children is the order of Tab.
            const auto next = std::next(entry);
            widget->stackUnder(next == m_rows.end() ? footer : next->second.view.widget());
        }
        return entry->second.view.widget();
    }

    void measureLinesInSight(int top, int inner)
    {
        const qsizetype lines = std::ssize(m_heights);
        qsizetype line = 0;
        int y = top;
        for (; line < lines && y + m_heights[line] < offset() - overscan; ++line)
            y += m_heights[line];
        const qsizetype firstBefore = std::exchange(m_firstLine, line);
        const qsizetype endBefore = m_endLine;

        for (; line < lines && y < offset() + height() + overscan; y += m_heights[line++]) {
            int tallest = 0;
            for (qsizetype i = line * m_columns; i < std::min((line + 1) * m_columns, m_source->count()); ++i) {
                QWidget* row = rowAt(i);
                tallest = std::max(tallest, heightOf(row, widthWithin(row, widthOfCell(inner))));
            }
            const int growth = std::max(1, tallest + gap) - m_heights[line];
            m_heights[line] += growth;
            // A line that comes in from above must not push aside what is being read.
            if (line < firstBefore && firstBefore < endBefore && y < offset() && offset() > 0)
                shiftOffset(growth);
        }
        m_endLine = line;

        if (!m_estimated && m_firstLine == 0 && line > 0) {
            m_estimated = true;
            m_estimate = std::clamp(heightOfLines(line) / int(line), 16, 2000);
            std::fill(m_heights.begin() + line, m_heights.end(), m_estimate);
        }
    }

    void placeRows(int top, int inner)
    {
        std::erase_if(m_rows, [this](const auto& entry) {
            const qsizetype line = entry.first / m_columns;
            QWidget* row = entry.second.view.widget();
            if ((line >= m_firstLine && line < m_endLine) || row->isAncestorOf(QApplication::focusWidget()))
                return false;
            retireAfterDialogs(row);
            return true;
        });

        qsizetype line = 0;
        int y = top - offset();
        for (const auto& [index, row] : m_rows) {
            for (; line < index / m_columns; ++line)
                y += m_heights[line];
            const int x = innerLeft() + int(index % m_columns) * (widthOfCell(inner) + gap);
            placeWithin(row.view.widget(), {x, y, widthOfCell(inner), m_heights[line] - gap});
        }
    }

    std::shared_ptr<ItemSource> m_source;
    std::map<qsizetype, ItemSource::Row> m_rows;
    std::deque<ItemSource::Row> m_spares; ///< hidden, the oldest first
    std::vector<int> m_heights;           ///< of each line, with the gap below it
    int m_cellWidth = 0;
    int m_columns = 1;
    int m_estimate = 64;
    bool m_estimated = false;
    qsizetype m_firstLine = 0;
    qsizetype m_endLine = 0;
};

} // namespace

ListView detail::virtualList(std::shared_ptr<ItemSource> source)
{
    return ListView(new VirtualList(std::move(source)));
}

ListView ListView::header(const View& content) const
{
    as<VirtualList>()->header->add(content.widget());
    return *this;
}

ListView ListView::footer(const View& content) const
{
    as<VirtualList>()->footer->add(content.widget());
    return *this;
}

ListView ListView::empty(const View& content) const
{
    as<VirtualList>()->empty->add(content.widget());
    return *this;
}

ListView ListView::gap(int pixels) const
{
    as<VirtualList>()->gap = pixels;
    return *this;
}

ListView ListView::columns(Value<int> minimumCellWidth) const
{
    node().bind(std::move(minimumCellWidth), [list = as<VirtualList>()](int width) { list->setCellWidth(width); });
    return *this;
}

} // namespace dizur
