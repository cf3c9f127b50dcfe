#pragma once

#include "screens/projects/project_session.h"
#include "widgets/kit/surface.h"

#include <map>
#include <typeindex>

namespace dizur {

/// In the order of the navigation.
enum class ProjectSection { Overview, Journal, Images, Videos, Consumption, AiChat, Pcb, Diagnostics, Identify };

/// An open project, as its sections and actions get it. It lives as long as its page, so a coroutine may take it by
/// reference.
class ProjectWorkspace : public ProjectSession {
public:
    ProjectWorkspace(Surface& page, AppSettings settings, Project project)
        : ProjectSession(page, std::move(settings), std::move(project)), page(page)
    {
    }

    /// The state and logic that one area keeps for as long as the project is open, whichever section is shown.
    /// It is made on first use, as `Area(workspace)` or `Area()`.
    template <class Area>
    Area& area()
    {
        std::shared_ptr<void>& made = m_areas[typeid(Area)];
        if constexpr (std::constructible_from<Area, ProjectWorkspace&>)
            made = made ? made : std::make_shared<Area>(*this);
        else
            made = made ? made : std::make_shared<Area>();
        return *static_cast<Area*>(made.get());
    }

    /// The area if it has been made, without making it.
    template <class Area>
    const Area* madeArea() const
    {
        const auto made = m_areas.find(typeid(Area));
        return made == m_areas.end() ? nullptr : static_cast<const Area*>(made->second.get());
    }

    /// Opens the dialogs, runs the tasks and shows the messages.
    Surface& page;
    ProjectSection section = ProjectSection::Journal;
    /// Called when the page closes: stop timers here.
    std::vector<Callback<void()>> whenClosed;

private:
    std::map<std::type_index, std::shared_ptr<void>> m_areas;
};

} // namespace dizur
