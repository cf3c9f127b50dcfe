#pragma once

#include "core/json.h"

namespace dizur {

/// A project image that a user has published to the handbook.
class Contribution : public Record {
public:
    using Record::Record;

    QString title() const { return m_json["title"].text(u"Användarupplevelse"_s); }
    QString category() const { return m_json["category"].text(u"Övrigt"_s); }
    QString comment() const { return m_json["comment"].text(); }
    Id projectId() const { return m_json["project_id"].asTruncated(); }
    Id imageId() const { return m_json["project_image_id"].asTruncated(); }

    /// Shared by the images that were published together.
    QString groupKey() const;

    /// `query` is trimmed and in lower case.
    bool matches(const QString& query) const { return searchText().contains(query); }
    /// What a query looks in, in lower case.
    QString searchText() const;
};

/// Never empty.
using ContributionGroup = QList<Contribution>;

/// In the order in which the groups first occur.
QList<ContributionGroup> groupContributions(const QList<Contribution>& contributions);

} // namespace dizur
