#pragma once

#include "models/projects/project.h"
#include "models/registers/register_item.h"
#include "models/stock/stock_search.h"

#include <map>

namespace dizur {

enum class SearchKind { Component, Tool, Consumable, Material, Project };

/// Nothing for a project.
std::optional<StockSection> sectionOf(SearchKind kind);

/// One thing that the global search can find.
struct SearchEntry {
    SearchKind kind = SearchKind::Component;
    /// A project is read through the same accessors, and lacks most of their keys.
    StockItem item;
    /// A component's AI-interpreted value.
    QString aiValue = {};
    /// A project's first picture.
    std::optional<Id> coverImageId = {};

    QString title() const;
    QString kindLabel() const;

    bool operator==(const SearchEntry&) const = default;
};

/// What one load of the global search has read.
struct SearchSources {
    QList<StockLot> lots;
    QList<RegisterItem> tools;
    QList<RegisterItem> consumables;
    QList<RegisterItem> materials;
    QList<Project> projects;
    QHash<Id, Id> coverImageIds;
    QList<AiValue> aiValues;
    QList<LibraryReference> references;
    std::optional<Id> ownerId;
};

/// Everything that the workshop keeps, prepared for searching. It never changes; make it on a worker thread.
class SearchIndex {
public:
    SearchIndex() = default;
    explicit SearchIndex(const SearchSources& sources);

    /// In both, no kind stands for all of them.
    QList<SearchEntry> find(std::optional<SearchKind> kind, const StockFilter& filter) const;
    FilterOptions options(std::optional<SearchKind> kind) const;

private:
    void collectOptions();
    QList<SearchEntry> search(std::optional<SearchKind> kind, const StockFilter& filter) const;

    QList<SearchEntry> m_entries;
    QList<SearchEntry> m_everything; ///< what the empty filter finds, found once, since the screen opens with it
    QList<SearchRow> m_rows;
    JoinedSearchTexts m_texts;
    std::map<std::optional<SearchKind>, FilterOptions> m_options;
};

} // namespace dizur
