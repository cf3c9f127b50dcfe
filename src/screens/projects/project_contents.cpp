/*
 * Fills the project's frame: a table of sections with the functions that build them, the buttons
 * of the title bar, and the tasks that run at opening. The table holds plain function pointers
 * that take the workspace, so the frame can build and switch sections without knowing them.
 * Callbacks and conditions keep a reference to the workspace, which must therefore outlive the
 * views.
 */
#include "screens/projects/project_contents.h"

#include "screens/projects/assistant/ai_chat.h"
#include "screens/projects/assistant/ai_chat_view.h"
#include "screens/projects/consumption/consumption_view.h"
#include "screens/projects/identify/identify_view.h"
#include "screens/projects/images/images_view.h"
#include "screens/projects/imports/repair_imports.h"
#include "screens/projects/journal/journal_section.h"
#include "screens/projects/journal/offline_note_views.h"
#include "screens/projects/links/project_links.h"
#include "screens/projects/project_overview.h"
#include "screens/projects/report/project_pdf_export.h"
#include "screens/projects/videos/project_videos.h"
#include "screens/projects/videos/videos_view.h"
#include "widgets/kit/kit.h"
#include "widgets/navigation/destinations.h"

namespace dizur {
namespace {

// Gives a part that is reached through Destinations the signature of a section body. The project
// and the offline flag are taken as they are when the body is built.
template <class Part>
View embedded(ProjectWorkspace& workspace)
{
    return Destinations::get().embed(workspace.settings(), Part{workspace.project, workspace.isOffline()});
}

Task<> syncVideos(ProjectWorkspace& workspace)
{
    return workspace.area<ProjectVideos>().syncMissingVideoCopies();
}

} // namespace

std::span<const ProjectSectionEntry> projectSections()
{
    using enum ProjectSection;
    // The order must follow the values of ProjectSection, since the frame uses the section as an
    // index into this table. It is static because the navigation keeps references to its entries.
    // Where no offline body is given, as for Images, the ordinary one serves the read copy too.
    static const ProjectSectionEntry sections[] = {
        {Overview, u"Översikt"_s, Icon::Dashboard, projectOverview, offlineProjectOverview},

        {Journal, u"Arbetsjournal"_s, Icon::ViewAgenda, journalSection, offlineJournalSection},

        {Images, u"Bilder"_s, Icon::PhotoLibrary, imagesView},

        {Videos, u"Video"_s, Icon::Videocam, videosView, offlineVideosView, syncVideos},

        {Consumption, u"Förbrukat"_s, Icon::Inventory2, consumptionView, offlineConsumptionView},

        {AiChat, u"AI-chat"_s, Icon::Psychology, aiChatView, offlineAiChatView},

        {Pcb, u"Kretskort & schema"_s, Icon::DeveloperBoard, embedded<part::PcbWorkspace>},
        {Diagnostics, u"Mätplaner"_s, Icon::Checklist, embedded<part::DiagnosticWorkspace>},

        {Identify, u"Identifiera komponent"_s, Icon::CenterFocusStrong, identifyView},
    };
    return sections;
}

Views projectActions(ProjectWorkspace& workspace)
{
    // Evaluated anew by the views, so the buttons bound to it come and go as the workspace changes
    // between server and read copy. The refresh button is not bound to it, since it is a way back
    // from the read copy.
    const Condition online = [&] { return workspace.isOnline(); };
    return {
        workspace.area<RepairImports>().menu(),

        iconButton(Icon::ViewInAr, u"Visa kopplade 3D-delar och reservdelar"_s,
            [&] { return showRelatedThreeDProjects(workspace); })
            .visibleWhen(online),

        prepareOfflineButton(workspace).visibleWhen(online),
        spinner(18).visibleWhen(workspace.busy),

        exportPdfButton(workspace),

        iconButton(Icon::ListAlt, u"Projekt-BOM"_s, [&] { return openProjectBom(workspace); })
            .visibleWhen(online)
            .disabledWhen(workspace.busy),

        iconButton(Icon::Edit, u"Redigera projekt"_s, [&] { return editProject(workspace); })
            .visibleWhen(online)
            .disabledWhen(workspace.busy),
        // As "Försök igen" does: a note being written on the read copy is not hidden by the online journal unasked.
        iconButton(Icon::Refresh, u"Uppdatera"_s, [&] { return reloadFromReadCopy(workspace); }),
    };
}

void startProjectWorkspace(ProjectWorkspace& workspace)
{
    // Both tasks are handed to the page and neither is awaited here, so the model settings do not
    // wait for the project to load.
    workspace.page.run(workspace.load());
    workspace.page.run(workspace.area<AiChat>().loadModelSettings());
}

} // namespace dizur
