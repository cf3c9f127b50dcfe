#include "screens/projects/project_contents.h"

#include "screens/projects/journal/journal_section.h"
#include "screens/projects/project_overview.h"
#include "screens/projects/project_views.h"
#include "widgets/kit/kit.h"
#include "widgets/navigation/destinations.h"

namespace dizur {
namespace {

template <class Part>
View embedded(ProjectWorkspace& workspace)
{
    return Destinations::get().embed(workspace.settings(), Part{workspace.project, workspace.isOffline()});
}

View offlineVideos(ProjectWorkspace& workspace)
{
    return offlineMetadata(u"Projektvideor – lokal läskopia"_s, &workspace.videos,
        [](const Json& video) { return video["caption"].text(u"Projektvideo"_s); });
}

} // namespace

std::span<const ProjectSectionEntry> projectSections()
{
    using enum ProjectSection;
    static const ProjectSectionEntry sections[] = {
        {Overview, u"Översikt"_s, Icon::Dashboard, projectOverview, offlineProjectOverview},

        {Journal, u"Arbetsjournal"_s, Icon::ViewAgenda, journalSection, offlineJournalSection},

        {Images, u"Bilder"_s, Icon::PhotoLibrary},

        {Videos, u"Video"_s, Icon::Videocam, nullptr, offlineVideos},

        {Consumption, u"Förbrukat"_s, Icon::Inventory2},

        {AiChat, u"AI-chat"_s, Icon::Psychology},

        {Pcb, u"Kretskort & schema"_s, Icon::DeveloperBoard, embedded<part::PcbWorkspace>},
        {Diagnostics, u"Mätplaner"_s, Icon::Checklist, embedded<part::DiagnosticWorkspace>},

        {Identify, u"Identifiera komponent"_s, Icon::CenterFocusStrong},
    };
    return sections;
}

Views projectActions(ProjectWorkspace& workspace)
{
    const Condition online = [&] { return workspace.isOnline(); };
    return {
        // Import

        // Linked 3D parts

        prepareOfflineButton(workspace).visibleWhen(online),
        spinner(18).visibleWhen(workspace.busy),

        // Report

        // Component list

        iconButton(Icon::Edit, u"Redigera projekt"_s, [&] { return editProject(workspace); })
            .visibleWhen(online)
            .disabledWhen(workspace.busy),
        iconButton(Icon::Refresh, u"Uppdatera"_s, [&] { return workspace.load(); }),
    };
}

void startProjectWorkspace(ProjectWorkspace& workspace)
{
    workspace.page.run(workspace.load());
}

} // namespace dizur
