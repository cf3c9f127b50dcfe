/*
 * Sorts published images into groups through a shared key, which an image without a group_id
 * builds from its own id. searchText() joins title, category and comment into the one lower-case
 * string that matches() searches.
 */
#include "models/learning/contribution.h"

#include "core/text.h"

#include <QHash>

namespace dizur {

QString Contribution::groupKey() const
{
    return orElse(m_json["group_id"].rowText(), u"single-"_s + m_json["id"].text());
}

QString Contribution::searchText() const
{
    return (m_json["title"].text() + u' ' + m_json["category"].text() + u' ' + comment()).toLower();
}

QList<ContributionGroup> groupContributions(const QList<Contribution>& contributions)
{
    QList<ContributionGroup> groups;
    QHash<QString, qsizetype> places;
    for (const Contribution& contribution : contributions) {
        const QString key = contribution.groupKey();
        if (!places.contains(key)) {
            // Holds the group's index in the result, so a group keeps the place of its first
            // member.
            places.insert(key, groups.size());
            groups.emplaceBack();
        }
        groups[places[key]].append(contribution);
    }
    return groups;
}

} // namespace dizur
