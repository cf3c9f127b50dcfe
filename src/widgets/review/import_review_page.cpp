/*
 * Shows import proposals as a searchable list, keeps which ones are chosen, and sends the choice
 * through a ConfirmedWrite. A subclass supplies the proposals, their cards and the request.
 * Whether m_write is open governs the boxes, the buttons and setChosen(), so the choice cannot be
 * edited once the question is up.
 */
#include "widgets/review/import_review_page.h"

#include "core/numbers.h"
#include "widgets/kit/kit.h"

namespace dizur {

ImportReviewPage::ImportReviewPage(Texts texts) : m_texts(std::move(texts))
{
    setTitle(m_texts.title);
}

Task<> ImportReviewPage::start()
{
    try {
        // Must come before content(), whose list finds its rows in these texts.
        m_searchTexts = readProposals();
        setBody(content());
        setBottomBar(column({m_write.status(), buttons()}).gap(12).padding({12, 8}));
    } catch (const Error& error) {
        setBody(errorState(u"Granskningsunderlaget kunde inte läsas. "_s + error.message()));
    }
    return ready();
}

View ImportReviewPage::content()
{
    const Views header{
        banner(Tone::SurfaceHigh, Icon::InfoOutline, m_texts.notice),
        searchField(m_texts.searchLabel, m_query),
        text([this] { return countLine(); }).medium().muted(),
    };
    return virtualList([this] { return visibleRows(); }, [this](qsizetype index) { return proposalCard(index); })
        .contentWidth(960)
        .header(column(header).gap(12).padding({0, 0, 0, 4}))
        .empty(emptyState(Icon::SearchOff, u"Inga förslag att visa."_s));
}

View ImportReviewPage::buttons()
{
    const auto label = [this] { return u"Importera "_s + intText(chosenCount()) + u' ' + m_texts.chosenNoun; };
    return row()
        .enabledWhen([this] { return m_write.isOpen() && chosenCount() > 0; })
        .of({
            spacer(),
            textButton(u"Avmarkera alla"_s, [this] { clearChoice(); }),
            filledButton(label, Icon::SaveAlt, [this] { return save(); }),
        });
}

RowView ImportReviewPage::proposalBox(const QString& title, const QString& token, bool selectable)
{
    // A box that is not selectable shows as unchecked even if its token is in the set.
    const auto isChosen = [=, this] { return selectable && m_isChosen.contains(token); };
    return checkbox(title, bound(isChosen, [=, this](bool chosen) { setChosen(token, chosen); }))
        .bold()
        .enabledWhen([=, this] { return selectable && m_write.isOpen(); });
}

QString ImportReviewPage::statusText(const QString& status)
{
    // Any status other than the two named here shows as blocked.
    return status == u"review" ? u"Kräver granskning"_s : status == u"already" ? u"Redan samma"_s : u"Spärrad"_s;
}

const QList<qsizetype>& ImportReviewPage::visibleRows() const
{
    // The rows are kept for the query, and hold indexes into m_searchTexts, not positions in the
    // filtered list. An empty term is contained in every text and so shows all of them.
    return m_visible.get(m_query, [this] {
        const QString term = searchTerm(m_query);
        QList<qsizetype> rows;
        for (qsizetype index = 0; index < m_searchTexts.size(); ++index) {
            if (m_searchTexts[index].contains(term))
                rows.append(index);
        }
        return rows;
    });
}

void ImportReviewPage::setChosen(const QString& token, bool chosen)
{
    // Ignoring a value that is already set keeps a token from entering the list twice. The list
    // keeps the order of choosing and the set answers lookups, so both must change together.
    if (!m_write.isOpen() || chosen == m_isChosen.contains(token))
        return;
    if (chosen) {
        m_chosen.append(token);
        m_isChosen.insert(token);
    } else {
        m_chosen.removeOne(token);
        m_isChosen.remove(token);
    }
}

void ImportReviewPage::clearChoice()
{
    m_chosen.clear();
    m_isChosen.clear();
}

Task<> ImportReviewPage::save()
{
    co_await m_write.run(*this, saveRequest(m_chosen));
    // A declined question keeps the choice, while a sent request clears it whatever the outcome.
    // clearChoice() empties the containers directly, since setChosen() refuses changes once the
    // write is sent.
    if (m_write.wasSent())
        clearChoice();
}

} // namespace dizur
