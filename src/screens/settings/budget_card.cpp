#include "screens/settings/budget_card.h"

#include "core/edits.h"
#include "services/api/api_service.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

class Budget : public Record {
public:
    using Record::Record;

    QString monthly() const { return m_json["monthly_budget_sek"].text(); }
    QString daily() const { return m_json["daily_budget_sek"].text(); }
    QString session() const { return m_json["session_budget_sek"].text(); }

    QString summary() const
    {
        const auto spent = m_json["estimated_spent_sek"].optNumber();
        return u"Månad %1 / %2 kr\nDagtak %3 kr · sessionstak %4 kr"_s.arg(
            spent ? fixedText(*spent, 2) : u"–"_s, monthly(), daily(), session());
    }
};

/// A refusal is about the field that shows `typed`.
double amountOf(const QString& typed, const QString& label)
{
    if (const auto amount = optionalDecimal(typed, label); amount && *amount >= 0)
        return *amount;
    throw RefusedInput(invalidNumberMessage(label), {&typed}, Error::Kind::Format);
}

const QString monthlyLabel = u"Max per månad (kr)"_s;
const QString dailyLabel = u"Max per dag (kr)"_s;
const QString sessionLabel = u"Max per felsökningssession (kr)"_s;

class BudgetCard : public Section {
public:
    explicit BudgetCard(const AppSettings& settings) : m_api(settings)
    {
        const RowView entry =
            listRow(u"AI-kostnadsskydd"_s).leading(Icon::Payments).subtitle([this] { return summary(); }).asCard();
        setBody(settings.isAdmin() ? entry.trailing(Icon::Edit).onTap([this] { return edit(); }) : entry);
        // The shell has found the server again: what it could not give is read now.
        reloadWhenChanged(*this, [] { return serverReturns(); }, [this] { return !m_budget ? load() : ready(); });
    }

protected:
    Task<> start() override { return load(); }

private:
    QString summary() const
    {
        if (m_loading)
            return u"Läser…"_s;
        if (m_budget)
            return m_budget->summary();
        return u"Kunde inte läsa budgeten"_s;
    }

    Task<> load()
    {
        const auto loading = m_loading.hold();
        const int ticket = m_loads.next();
        try {
            const Budget budget(co_await m_api.workshop().workshopBudget());
            // A read made before a save would bring back the limits it replaced.
            if (m_loads.isCurrent(ticket))
                m_budget = budget;
        } catch (const Error&) {
            // Nothing is said: the last budget stays shown, and stays open to edit, as its save reads what is stored
            // before sending.
        }
    }

    Task<> edit()
    {
        if (!m_budget)
            co_return;
        QString monthly = m_budget->monthly();
        QString daily = m_budget->daily();
        QString session = m_budget->session();
        const View fields = column({
            amountField(monthlyLabel, monthly).autofocus(),
            amountField(dailyLabel, daily),
            amountField(sessionLabel, session),
        });
        const Budget shown = *m_budget;
        const auto store = [&] { return sendLimits(shown, monthly, daily, session); };
        // Saved before the dialog closes, so that a failure keeps what was typed.
        const auto save = [&] {
            // Refused beneath its field before anything is read or sent.
            amountOf(monthly, monthlyLabel);
            amountOf(daily, dailyLabel);
            amountOf(session, sessionLabel);
            return UnclearWrite::once(store, [this] { return load(); }, UnclearWrite::changed);
        };
        if (co_await ask(*this,
                {.title = u"AI-kostnadstak"_s,
                    .content = fields,
                    .accept = u"Spara"_s,
                    .canAccept =
                        [&] { return isAmountOrBlank(monthly) && isAmountOrBlank(daily) && isAmountOrBlank(session); },
                    .onAccept = save,
                    .width = 460}))
            co_await load();
    }

    /// Another administrator may have changed a limit since the card was read: the budget is read just before
    /// sending, and a limit left as it was shown keeps what is stored.
    Task<Json> sendLimits(Budget shown, QString monthly, QString daily, QString session)
    {
        const Budget current(co_await m_api.workshop().workshopBudget());
        QString storedMonthly = current.monthly();
        QString storedDaily = current.daily();
        QString storedSession = current.session();
        keepEdited(storedMonthly, monthly, shown.monthly());
        keepEdited(storedDaily, daily, shown.daily());
        keepEdited(storedSession, session, shown.session());
        const BudgetLimits limits{.daily = amountOf(storedDaily, dailyLabel),
            .monthly = amountOf(storedMonthly, monthlyLabel),
            .session = amountOf(storedSession, sessionLabel)};
        const Json answer = co_await m_api.workshop().updateWorkshopBudget(limits);
        // The card shows what was saved (the server's answer over the limits sent) should the read after it fail; a
        // read asked for before the save would bring back the limits it replaced.
        Json saved = current.json();
        saved.set("monthly_budget_sek", limits.monthly)
            .set("daily_budget_sek", limits.daily)
            .set("session_budget_sek", limits.session)
            .merge(answer);
        m_loads.next();
        m_budget = Budget(saved);
        co_return answer;
    }

    ApiService m_api;
    std::optional<Budget> m_budget;
    BusyFlag m_loading;
    Generation m_loads;
};

} // namespace

View budgetCard(const AppSettings& settings)
{
    return make<BudgetCard>(settings);
}

} // namespace dizur
