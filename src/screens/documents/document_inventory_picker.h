#pragma once

#include "models/documents/searchable_list.h"
#include "models/documents/stock_item_identity.h"
#include "widgets/kit/dialog.h"

namespace dizur {

/// Gives the chosen items in the order in which they were offered, those that the filter hides included.
class DocumentInventoryPicker : public DialogOf<QList<StockItemIdentity>> {
public:
    /// `linked` holds the keys of the items that cannot be chosen again.
    DocumentInventoryPicker(const QList<StockItemIdentity>& items, QSet<QString> linked);

private:
    const QList<StockItemIdentity>& shownItems() const;
    View itemRow(const StockItemIdentity& item);
    void accept();

    SearchableList<StockItemIdentity> m_items;
    QSet<QString> m_linked;
    QSet<QString> m_chosen;
    QString m_query;
    QString m_section;
    Memo<std::pair<QString, QString>, QList<StockItemIdentity>> m_shown;
};

} // namespace dizur
