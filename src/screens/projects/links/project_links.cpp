/*
 * Leads from a project to its BOM check and to the 3D projects linked to it. The 3D way first
 * fetches the links, then lets a dialog return the id of the row that was tapped, and navigates
 * with that id.
 */
#include "screens/projects/links/project_links.h"

#include "widgets/kit/kit.h"
#include "widgets/navigation/destinations.h"

namespace dizur {
namespace {

class RelatedProjectsDialog : public DialogOf<Id> {
public:
    explicit RelatedProjectsDialog(const JsonList& links)
    {
        const View none = text(u"Inga 3D-projekt kopplade ännu. Länka via 3D-arbetsytan."_s);
        const View rows = forEach(links, [this](const Json& link) { return linkRow(link); });
        setSize(500);
        setTitle(u"Kopplade 3D-projekt"_s);
        // An empty list shows the explanation of how to link instead of a blank dialog.
        setContent(links.isEmpty() ? none : rows);
        setActions({cancelButton(u"Stäng"_s)});
    }

private:
    View linkRow(const Json& link)
    {
        return listRow(link["title"].text())
            .subtitle(link["note"].text())
            .trailing(Icon::OpenInNew)
            .onTap([this, link] { finish(link["project_3d_id"].asTruncated()); });
    }
};

} // namespace

Task<> openProjectBom(ProjectWorkspace& workspace)
{
    co_await go(workspace.page, workspace.settings(), to::Bom{workspace.projectId()});
    co_await workspace.load();
}

Task<> showRelatedThreeDProjects(ProjectWorkspace& workspace)
{
    JsonList links;
    try {
        links = co_await workspace.api().printing().threeDRelatedToRepair(workspace.projectId());
    } catch (const Error& error) {
        // Returns before the dialog opens, so that a failed read is not taken for a project
        // without links.
        workspace.page.showMessage(u"Kunde inte läsa 3D-kopplingar: "_s + error.text());
        co_return;
    }
    // Closing the dialog without a choice gives no id, and the user stays where they are.
    if (const std::optional<Id> chosen = co_await workspace.page.open<RelatedProjectsDialog>(links))
        co_await go(workspace.page, workspace.settings(), to::ThreeDProject{*chosen});
}

} // namespace dizur
