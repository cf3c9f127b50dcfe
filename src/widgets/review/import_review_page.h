#pragma once

#include "widgets/kit/page.h"
#include "widgets/kit/rows.h"
#include "widgets/review/confirmed_write.h"

#include <QSet>

namespace dizur {

/// What the reviews of imported documents share: a searchable list of proposals, of which those that the user ticks
/// are saved, once. A proposal is known by its place in the server's preview, and chosen by its token.
class ImportReviewPage : public Page {
public:
    /// The proposals ticked and not yet saved.
    bool hasUnsavedInput() const override { return m_write.isOpen() && !m_chosen.isEmpty(); }

protected:
    struct Texts {
        QString title;
        QString notice;
        QString searchLabel;
        /// Ends the button "Importera 3 …".
        QString chosenNoun;
    };

    explicit ImportReviewPage(Texts texts);

    /// Reads the proposals, and gives the lower-case text that each is found by. Throws if they are malformed.
    virtual QStringList readProposals() = 0;
    virtual QString searchTerm(const QString& typed) const { return typed.toLower(); }
    virtual QString countLine() const = 0;
    virtual View proposalCard(qsizetype index) = 0;
    virtual ConfirmedWrite::Request saveRequest(const QStringList& tokens) = 0;

    const QList<qsizetype>& visibleRows() const;
    qsizetype chosenCount() const { return m_chosen.size(); }
    void setChosen(const QString& token, bool chosen);
    const ConfirmedWrite& write() const { return m_write; }

    RowView proposalBox(const QString& title, const QString& token, bool selectable);
    static QString statusText(const QString& status);

    Task<> start() override;

private:
    View content();
    View buttons();
    void clearChoice();
    Task<> save();

    Texts m_texts;
    QStringList m_searchTexts;
    QString m_query;
    Memo<QString, QList<qsizetype>> m_visible;
    QStringList m_chosen; ///< in the order of ticking
    QSet<QString> m_isChosen;
    ConfirmedWrite m_write;
};

} // namespace dizur
