/*
 * Holds one chosen project for the whole process and builds the control that changes it. The
 * choice is kept together with the settings of the account that made it, and a read compares the
 * accounts, so another account sees no target. Setting and clearing both call stateChanged(), and
 * the control's closures ask for the target anew on each call instead of keeping a copy. Turning
 * the control on leads through a project list read from the server, while turning it off only
 * clears the choice.
 */
#include "widgets/stock/project_consumption.h"

#include "services/api/api_service.h"
#include "widgets/kit/kit.h"

namespace dizur {

namespace {

struct ChosenTarget {
    AppSettings account;
    ProjectConsumptionTarget target;
};

// A static inside a function is built at the first call, so its use does not depend on the order
// in which source files initialise their globals.
std::optional<ChosenTarget>& choice()
{
    static std::optional<ChosenTarget> current;
    return current;
}

class ProjectDialog : public DialogOf<ProjectConsumptionTarget> {
public:
    explicit ProjectDialog(const QList<Project>& projects)
    {
        setTitle(u"Uttag till projekt"_s);
        setSize(520);
        // The tap handler outlives this call and therefore copies `target`. A divider goes above
        // each row but the first, so three projects get two dividers.
        const auto entry = [this](const Project& project, qsizetype index) {
            const ProjectConsumptionTarget target{project.id(), project.displayTitle()};
            const auto line = listRow(target.title).subtitle(project.statusLabel()).leading(Icon::Build);
            return column({onlyIf(index > 0, divider()), line.onTap([this, target] { finish(target); })}).gap(0);
        };
        setBody(virtualList(projects, entry).gap(0).padding({12, 8}));
        setActions({cancelButton()});
    }
};

} // namespace

QString ProjectConsumptionTarget::purposeText(qint64 delta) const
{
    // A delta of -3 gives "Uttag till " and the title; 3 gives "Lagerjustering för " and the
    // title, and so does 0.
    return (delta < 0 ? u"Uttag till "_s : u"Lagerjustering för "_s) + title;
}

std::optional<ProjectConsumptionTarget> ProjectConsumptionContext::target(const AppSettings& settings)
{
    if (!choice() || !choice()->account.isSameAccount(settings))
        return std::nullopt;
    return choice()->target;
}

void ProjectConsumptionContext::setTarget(const AppSettings& settings, const ProjectConsumptionTarget& target)
{
    choice() = ChosenTarget{settings, target};
    stateChanged();
}

void ProjectConsumptionContext::clear()
{
    choice().reset();
    stateChanged();
}

void ProjectConsumptionContext::enterAccount(const AppSettings& settings)
{
    // No choice and another account's choice look the same here, so clear() also runs, and
    // announces a change, when nothing was chosen.
    if (!target(settings))
        clear();
}

ProjectConsumptionToggle::ProjectConsumptionToggle(AppSettings settings, Condition compact)
    : m_settings(std::move(settings))
{
    if (m_settings.isServer())
        setBody(when(std::move(compact), [this] { return compactForm(); }, [this] { return checkboxForm(); }));
}

View ProjectConsumptionToggle::compactForm()
{
    const auto name = [this] {
        return target() ? u"Uttag registreras på "_s + target()->title : u"Till projekt är avstängt"_s;
    };
    // A plain icon, like its neighbours in the bar, filled only while withdrawals go to a project.
    return iconButton(
        [this] { return target() ? Icon::Link : Icon::LinkOff; }, name, [this] { return setOn(!target()); })
        .selectedWhen([this] { return target(); });
}

View ProjectConsumptionToggle::checkboxForm()
{
    // The check mark reads this and not the value just pressed, so it stays off when the user
    // leaves the project list without a choice.
    const auto isOn = [this] { return target().has_value(); };
    const auto label = [this] { return target() ? u"Till projekt: "_s + target()->title : u"Till projekt"_s; };
    const auto change = [this] { return pick(); };
    const auto parts = row({
        checkMark(u"Till projekt"_s, bound(isOn, [this](bool on) { return setOn(on); })),
        panel(text(label).medium().lines(1)).padding({4, 6}).radius(6).maxWidth(260).onTap(change),
        iconButton(Icon::SwapHoriz, u"Byt projekt"_s, change).dense().visibleWhen(isOn),
    });
    // Tinted while it is on, since every press on minus is then booked to the project.
    return panel(parts.gap(0))
        .background([isOn] { return isOn() ? Tone::PrimaryContainer : Tone::Transparent; })
        .radius(10)
        .padding({4, 2})
        .align(Qt::AlignLeft | Qt::AlignVCenter);
}

Task<> ProjectConsumptionToggle::setOn(bool on)
{
    if (on)
        co_await pick();
    else
        ProjectConsumptionContext::clear();
}

Task<> ProjectConsumptionToggle::pick()
{
    // A press during an ongoing pick is ignored, as `picking` below stays in scope until the
    // coroutine ends by whichever return.
    if (m_picking || !m_settings.userId)
        co_return;
    const auto picking = m_picking.hold();
    QList<Project> projects;
    try {
        projects = co_await ApiService(m_settings).projects().listProjects(m_settings.workshopId());
    } catch (const Error& error) {
        co_return showMessage(u"Kunde inte läsa projekt: "_s + error.text());
    }
    // This comes before the test for an empty list, so a workshop with nothing but finished
    // projects gets the message and not an empty dialog.
    projects.removeIf([](const Project& project) { return project.isDone() || !project.optId(); });
    if (projects.isEmpty())
        co_return showMessage(u"Det finns inga aktiva projekt att välja."_s);
    // Without a pick the earlier target stays in force.
    if (const auto picked = co_await open<ProjectDialog>(projects))
        ProjectConsumptionContext::setTarget(m_settings, *picked);
}

} // namespace dizur
