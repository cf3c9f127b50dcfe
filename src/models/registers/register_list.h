#pragma once

#include "models/registers/register_item.h"
#include "models/stock/stock_search.h"

namespace dizur {

/// What the user has asked for. An empty text lets every item through.
struct RegisterFilter {
    QString text;
    QString category;
    QString location;
    ImageFilter image = ImageFilter::All;
    bool restockOnly = false;

    bool operator==(const RegisterFilter&) const = default;
};

/// A register as it was last loaded, prepared once for searching and counting.
class RegisterList {
public:
    explicit RegisterList(RegisterKind kind, QList<RegisterItem> items = {});

    const QList<RegisterItem>& items() const { return m_items; }
    std::optional<RegisterItem> item(Id id) const;
    /// In the order loaded.
    QList<RegisterItem> matching(const RegisterFilter& filter) const;

    /// The register's fixed categories and those in use, sorted.
    const QStringList& categories() const { return m_categories; }
    const QStringList& locations() const { return m_locations; }
    /// The category that comes nearest to a suggestion, or else "Övrigt".
    QString resolvedCategory(const QString& suggestion) const;

    qint64 restockCount() const { return m_restockCount; }
    qint64 outOfStockCount() const { return m_outOfStockCount; }
    /// Of whole pieces, as tools are counted.
    qint64 totalQuantity() const { return truncateToInteger(m_totalQuantity); }

    /// The first tool of this name and model, whatever their case.
    std::optional<RegisterItem> similarTool(const QString& name, const QString& model) const;

private:
    QList<RegisterItem> m_items;
    QStringList m_searchTexts;
    QStringList m_categories;
    QStringList m_locations;
    qint64 m_restockCount = 0;
    qint64 m_outOfStockCount = 0;
    double m_totalQuantity = 0;
};

} // namespace dizur
