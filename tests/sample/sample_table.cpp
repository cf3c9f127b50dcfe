/*
 * Keeps rows in the order they were added and finds them by a linear search on `id`. Reading,
 * changing and removing a row share indexOf(), whose 404 is thrown as an answer, so route handlers
 * need no check of their own. File contents lie beside the rows, under the same id.
 */
#include "sample/sample_table.h"

#include "core/lists.h"
#include "platform/clock.h"

namespace dizur {

Json SampleTable::add(Json row)
{
    // A given id raises the counter: after a row with id 12 the next gets 13. Removing a row does
    // not lower it, so ids are not reused.
    const Id id = row["id"].optInt().value_or(m_lastId + 1);
    m_lastId = std::max(m_lastId, id);
    // The row is merged over the defaults, which lets its own `created_at` win.
    rows.append(Json::object({{"id", id}, {"created_at", nowUtc().format(u"yyyy-MM-ddTHH:mm:ss") + u'Z'}}).merge(row));
    return rows.last();
}

Json SampleTable::addFile(Json row, QByteArray content)
{
    const Json added = add(std::move(row));
    m_files[added["id"].asInt()] = std::move(content);
    return added;
}

Json SampleTable::update(Id id, const Json& members)
{
    return rows[indexOf(id)].merge(members);
}

void SampleTable::remove(Id id)
{
    rows.removeAt(indexOf(id));
    m_files.remove(id);
}

bool SampleTable::has(Id id) const
{
    return !where("id", id).isEmpty();
}

Json SampleTable::row(Id id) const
{
    return rows[indexOf(id)];
}

ServerAnswer SampleTable::file(Id id) const
{
    return m_files.contains(id) ? ServerAnswer::bytes(m_files[id]) : ServerAnswer::error(404, u"Filen finns inte."_s);
}

JsonList SampleTable::where(const JsonKey& key, const Json& value) const
{
    return filtered(rows, [&](const Json& row) { return row[key] == value; });
}

qsizetype SampleTable::indexOf(Id id) const
{
    const auto found = std::ranges::find_if(rows, [id](const Json& row) { return row["id"].optInt() == id; });
    if (found == rows.end())
        throw ServerAnswer::error(404, u"Posten finns inte."_s);
    return found - rows.begin();
}

} // namespace dizur
