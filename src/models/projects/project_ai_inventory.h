#pragma once

#include "models/offline/offline_inventory_snapshot.h"

#include <QHash>

namespace dizur {

/// A stock item as the AI is told of it: each text is one short line, and never empty.
struct ProjectAiInventoryItem {
    /// Nothing for a row without a positive id.
    static std::optional<ProjectAiInventoryItem> fromRow(
        StockSection section, const Json& row, const QHash<Id, QString>& locationPaths);
    /// In section order. Slow for a large stock: call it off the UI thread.
    static QList<ProjectAiInventoryItem> allOf(const OfflineInventorySnapshot& snapshot, const StockSections& sections);

    bool operator==(const ProjectAiInventoryItem&) const = default;

    StockSection section;
    Id id;
    QString name;
    QString category;
    QString quantity;
    QString unit;
    QString location;
    /// In lower case.
    QString searchText;
};
using ProjectAiInventoryItems = QList<ProjectAiInventoryItem>;

/// The stock items that go with the next question.
struct ProjectAiInventorySelection {
    static constexpr qsizetype maxItems = 8;

    QString freshnessLabel() const;
    /// The marked block that follows the question. Empty when there are no items.
    QString toPrompt() const;

    ProjectAiInventoryItems items;
    /// Of the stock copy that they come from.
    std::optional<Timestamp> syncedAt;
};

/// "2025-03-09 14:05:30" in local time.
QString stockCopyTimeText(Timestamp time);

/// A stored question, split around its first stock block. With no whole block it is all `before`, as it stands.
struct FoldedQuestion {
    static FoldedQuestion of(const QString& content);

    QString before;
    QString block;
    QString after;
};

} // namespace dizur
