#pragma once

#include "models/intake/import_draft_row.h"

#include <QHash>

namespace dizur {

using DraftRow = std::shared_ptr<ImportDraftRow>;
using DraftRows = QList<DraftRow>;

/// The rows of a list intake, and the stock in which their duplicates are looked for. Whatever changes what a row is,
/// or where it goes, searches again and takes its duplicate choice back.
class IntakeDraft {
public:
    static constexpr qsizetype maxRows = 120;
    static constexpr qsizetype maxSourceImages = 4;

    explicit IntakeDraft(bool serverMode);

    /// Reference photos a row can take: local mode keeps only a lot's first.
    qsizetype referencePhotoLimit() const { return m_serverMode ? ImportDraftRow::maxImages : 1; }

    const DraftRows& rows() const { return m_rows; }
    /// Those that a save takes.
    DraftRows selectedRows() const;
    qsizetype count(bool (ImportDraftRow::*test)() const) const;
    /// No rows and no list photos.
    bool isEmpty() const { return m_rows.isEmpty() && sourceImages.isEmpty(); }
    /// All that a save of the selected rows depends on.
    Json snapshot() const;

    /// Replaces every row, with the first maxRows of those read.
    void setRows(const JsonList& parsed);
    void remove(const DraftRows& rows);
    void clear();
    void includeAll(bool included);

    /// Leaves the rows as they are; see refreshDuplicates().
    void setStock(const QList<StockLot>& lots);
    void addToStock(const StockLot& lot) { m_lotsByName[lot.name()].append(lot); }
    void refreshDuplicate(ImportDraftRow& row) const;
    void refreshDuplicates();
    bool allows(const ImportDraftRow& row, DuplicateAction action) const;
    /// Whether the row's duplicate is still the one lot in stock that it would join, and its choice is allowed.
    bool hasSameTarget(const ImportDraftRow& row) const;
    void markDuplicates(bool marked);
    /// For the marked rows that allow it. False when there is none.
    bool applyDuplicateAction(DuplicateAction action);

    std::optional<Id> defaultLocation() const { return m_defaultLocation; }
    /// For rows to come.
    void setDefaultLocation(std::optional<Id> location) { m_defaultLocation = location; }
    /// For rows to come, and for those that have no location.
    void chooseDefaultLocation(std::optional<Id> location);

    /// What the category drop-downs offer. A row keeps its category as read or chosen; its drop-down shows it as the
    /// first of these that differs from it only in letter case (asWrittenIn()).
    const QStringList& categories() const { return m_categories; }
    /// Offers it from now on, and gives it as the choices write it.
    QString addCategory(const QString& name);
    void setCategory(ImportDraftRow& row, const QString& name);
    /// Whether the first row's category is that of all.
    bool sharesCategory() const { return m_sharesCategory; }
    void setSharesCategory(bool shares);

    /// The photos of the list.
    QStringList sourceImages;

private:
    QList<StockLot> namesakesOf(const ImportDraftRow& row) const;
    void spreadCategory();

    bool m_serverMode;
    DraftRows m_rows;
    /// A duplicate has the row's very name, so each key press searches only its namesakes.
    QHash<QString, QList<StockLot>> m_lotsByName;
    std::optional<Id> m_defaultLocation;
    QStringList m_createdCategories;
    QStringList m_categories;
    bool m_sharesCategory = false;
};

} // namespace dizur
