/*
 * Stores circuit boards per project, and files that are uploaded to them. A board is known by its
 * project together with the boardId from the path, and findBoard makes that lookup for reading,
 * saving and uploading alike. Saving both creates and replaces boards, guarded by a revision
 * number. A board must be saved before a file can be added to it.
 */
#include "core/lists.h"
#include "core/text.h"
#include "sample/sample_workshop.h"

// Tables: "pcb_boards" (project_id, boardId, board, revision) and "pcb_assets" (assetId).
namespace dizur::sample {
namespace {

using Workshop = SampleWorkshop;

JsonList boardsOf(Workshop& workshop, const ServerRequest& request)
{
    return workshop.table("pcb_boards").where("project_id", request.id(0));
}

// Searches only the project's own boards, so two projects can use the same boardId without
// meeting.
std::optional<Json> findBoard(Workshop& workshop, const ServerRequest& request)
{
    return firstWhere(
        boardsOf(workshop, request), [&](const Json& row) { return row["boardId"] == request.arguments.at(1); });
}

ServerAnswer listBoards(Workshop& workshop, const ServerRequest& request)
{
    // The list carries just id and revision; the board's content is sent when a single board is
    // asked for.
    const auto entry = [](const Json& row) {
        return Json::object({{"boardId", row["boardId"]}, {"revision", row["revision"]}});
    };
    return Json::object({{"boards", mapped(boardsOf(workshop, request), entry)}});
}

ServerAnswer getBoard(Workshop& workshop, const ServerRequest& request)
{
    const auto row = findBoard(workshop, request);
    return row ? ServerAnswer(*row) : ServerAnswer::error(404);
}

ServerAnswer putBoard(Workshop& workshop, const ServerRequest& request)
{
    const auto row = findBoard(workshop, request);
    // A board that does not exist counts as revision 0, so it is created by sending base_revision
    // 0 and becomes 1. A board at revision 3 accepts only 3 and becomes 4. Otherwise the answer is
    // 409 and the stored board stays as it was.
    const qint64 revision = row ? (*row)["revision"].asInt() : 0;
    if (request.json["base_revision"] != revision)
        return ServerAnswer::error(409);
    const Json fields = Json::object({{"project_id", request.id(0)}, {"boardId", request.arguments.at(1)},
        {"board", request.json["board"]}, {"revision", revision + 1}});
    SampleTable& boards = workshop.table("pcb_boards");
    // The update goes by the row's own number, since boardId is unique only within a project.
    return row ? boards.update((*row)["id"].asInt(), fields) : boards.add(fields);
}

ServerAnswer addAsset(Workshop& workshop, const ServerRequest& request)
{
    if (!findBoard(workshop, request))
        return ServerAnswer::error(404, "Kretskortet finns inte.");
    // The new UUID is what the client later uses to fetch the file.
    return workshop.table("pcb_assets").addFile(Json::object({{"assetId", newUuid()}}), request.part("file").content);
}

ServerAnswer assetFile(Workshop& workshop, const ServerRequest& request)
{
    SampleTable& assets = workshop.table("pcb_assets");
    // The asset's UUID is enough to find the file, so the project and board in the path are not
    // consulted. An unknown one leads to row 0.
    return assets.file(assets.where("assetId", request.arguments.at(2)).value(0)["id"].optInt().value_or(0));
}

void addRoutes(Workshop& workshop)
{
    workshop.on("GET /api/projects/*/pcb/status", Json::object({{"enabled", true}, {"schemaVersion", 1}}));
    workshop.route("GET /api/projects/*/pcb/boards", listBoards);
    workshop.route("GET /api/projects/*/pcb/boards/*", getBoard);
    workshop.route("PUT /api/projects/*/pcb/boards/*", putBoard);
    workshop.route("POST /api/projects/*/pcb/boards/*/assets", addAsset);
    workshop.route("GET /api/projects/*/pcb/boards/*/assets/*/file", assetFile);
}

const SampleFeature feature(addRoutes);

} // namespace
} // namespace dizur::sample
