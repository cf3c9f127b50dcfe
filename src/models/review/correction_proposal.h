#pragma once

#include "core/json.h"

namespace dizur {

/// What an imported document would change in one lot: the server's review row, with the document's names and sources.
class CorrectionProposal {
public:
    struct Change {
        QString label;
        QString before;
        QString after;
        QStringList sources;
    };

    /// A type error unless both hold a list of objects, and each row's changes are such a list or absent.
    static QList<CorrectionProposal> listOf(const Json& document, const Json& preview);

    /// The number of lots and of fields that the receipt for `sent` reports, or a format error when it reports others.
    static std::pair<qsizetype, qsizetype> checkReceipt(const Json& receipt, const QList<CorrectionProposal>& sent);

    QString token() const { return m_row["token"].text(); }
    QString status() const { return m_row["status"].text(); }
    QString reason() const { return m_row["reason"].text(); }
    bool isSelectable() const;

    QString title() const;
    QString partNumber() const;
    QList<Change> changes() const;
    QString searchText() const;

private:
    CorrectionProposal(Json row, Json source) : m_row(std::move(row)), m_source(std::move(source)) {}

    Json m_row;
    Json m_source; ///< null when the document lacks the lot
};

} // namespace dizur
