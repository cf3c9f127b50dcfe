#pragma once

#include <QStringList>

namespace dizur {

/// What the user wants to publish among the handbook's user contributions.
struct DummiesPublishDraft {
    /// Trimmed, never empty.
    QString title;
    QString category;
    QString comment;
    /// At least one, in the order in which they were selected.
    QStringList imageIds;

    bool operator==(const DummiesPublishDraft&) const = default;
};

/// The categories of user contributions, in the order in which they are offered.
const QStringList& dummiesCategories();

} // namespace dizur
