/*
 * Builds the video section of a project in two forms: a live page and a plain offline list of
 * captions and dates. The live page stacks a header with camera and sync buttons, the videos on
 * the server, the recordings that exist only locally, and an empty state. What the user taps goes
 * to the workspace's `ProjectVideos`; nothing here changes the lists itself. Handlers hold the
 * workspace and that area by reference, so both must outlive the view, while a card's own video is
 * copied into its handlers.
 */
#include "screens/projects/videos/videos_view.h"

#include "core/lists.h"
#include "screens/projects/project_views.h"
#include "screens/projects/videos/project_videos.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

QString markerCount(const WorkshopVideoMarkers& markers)
{
    return intText(markers.size()) + u" markörer"_s;
}

QString videoFacts(const ProjectVideo& video, bool hasCopy)
{
    // The video came from the server list, so "server" holds in both cases and only the local copy
    // is in question. With three markers and a copy the line ends in "3 markörer · server + lokal
    // kopia".
    const QString place = hasCopy ? u"server + lokal kopia"_s : u"server"_s;
    return joinNonEmpty(
        {videoDuration(video.durationMs()), videoSize(video.fileSizeBytes()), markerCount(video.markers()), place},
        u" · ");
}

View serverVideoCard(ProjectVideos& videos, const ProjectVideo& video, qsizetype index, bool hasCopy)
{
    // The menu and the tap run after this function has returned, so the video is captured by
    // value. Playing and fetching a copy share this one action.
    const Action open = [&videos, video] { return videos.openProjectVideo(video); };
    QList<MenuItem> menu{{u"Spela upp"_s, open, Icon::PlayArrow}};
    if (!hasCopy)
        menu.append({u"Hämta lokal kopia"_s, open, Icon::Download});
    menu.append(
        {u"Ta bort serverkopia"_s, [&videos, video] { return videos.deleteProjectVideo(video); }, Icon::Delete});
    // The index counts from 0, so the first video without a caption is called "Arbetsvideo 1".
    return listRow(video.caption(u"Arbetsvideo "_s + intText(index + 1)))
        .subtitle(videoFacts(video, hasCopy))
        .below(caption(video.createdAt()))
        .leading(hasCopy ? Icon::PlayCircle : Icon::Cloud)
        .trailing(menuButton(Icon::MoreVert, u"Videomeny"_s, menu))
        .onTap(open)
        .asCard();
}

View serverVideos(ProjectWorkspace& workspace, ProjectVideos& videos)
{
    return forEach(&workspace.videos, [&workspace, &videos](const ProjectVideo& video, qsizetype index) {
        // A local copy can come or go while the server's list stays the same, so each card watches
        // that one answer for its own video.
        return rebuildOn([&workspace, video] { return workspace.localVideos.copyOf(video.id()).has_value(); },
            [&videos, video, index](bool hasCopy) { return serverVideoCard(videos, video, index, hasCopy); });
    });
}

View pendingVideoCard(ProjectWorkspace& workspace, ProjectVideos& videos, const LocalWorkshopVideo& video)
{
    const auto upload = [&videos, video] { return videos.uploadPendingLocalVideo(video); };
    return listRow(u"Arbetsvideo · lokal råfil"_s)
        .subtitle(videoDuration(video.durationMs) + u" · "_s + markerCount(video.markers))
        .below(caption(u"Väntar på serverkopiering"_s))
        .leading(Icon::Smartphone)
        .trailing(iconButton(Icon::CloudUpload, u"Synka till server"_s, upload)
                .visibleWhen(workspace.isServer())
                .disabledWhen(workspace.busy))
        .onTap([&videos, video] { return videos.playLocalVideo(video); })
        .asCard();
}

View pendingVideos(ProjectWorkspace& workspace, ProjectVideos& videos)
{
    // The heading is itself the first entry. With no pending video the size is 1 and the whole
    // column is hidden; one video makes it 2 and shows both.
    Views cards{padded({0, 8, 0, 0}, text(u"Endast lokalt"_s).bold())};
    for (const LocalWorkshopVideo& video : workspace.localVideos.localOnly())
        cards.push_back(pendingVideoCard(workspace, videos, video));
    return column(cards).visibleWhen(cards.size() > 1);
}

View header(ProjectWorkspace& workspace, ProjectVideos& videos)
{
    const View about = column().gap(4).grow().of({
        heading(u"Arbetsvideo"_s),
        text(u"Råvideo sparas lokalt med ljud. Fotpedalen skapar timestamps under inspelningen; markörerna döps och "
             "kommenteras i efterhand."_s)
            .muted(),
    });
    // `videos` is a reference parameter, so capturing it by reference reaches the object it is
    // bound to, not something that ends with this call.
    const auto sync = [&] { return videos.syncMissingVideoCopies(true); };
    const View buttons =
        row()
            .disabledWhen(workspace.busy)
            .of({
                outlinedButton(u"Synka lokala kopior"_s, Icon::Sync, sync).visibleWhen(workspace.isServer()),
                filledButton(u"Öppna kamera"_s, Icon::Videocam, [&] { return videos.openVideoCamera(); }),
            });
    return row({about, buttons}).gap(12).stackBelow(720).padding({0, 0, 0, 8});
}

} // namespace

View videosView(ProjectWorkspace& workspace)
{
    ProjectVideos& videos = workspace.area<ProjectVideos>();
    // The JSON of the local-only videos serves as the value to compare, so a change within a video
    // counts as well as one added or gone.
    const auto pending = [&] { return mapped(workspace.localVideos.localOnly(), &LocalWorkshopVideo::toJson); };
    // Both lists must be empty: a single recording that still waits for the server is enough to
    // hide the empty state.
    const auto isEmpty = [&] { return workspace.videos.isEmpty() && workspace.localVideos.localOnly().isEmpty(); };
    return scrollable()
        .contentWidth(projectContentWidth)
        .of(column({
            header(workspace, videos),
            serverVideos(workspace, videos),
            rebuildOn(pending, [&] { return pendingVideos(workspace, videos); }),
            emptyState(Icon::Videocam, u"Inga arbetsvideor ännu. Öppna kameran och starta inspelning."_s)
                .minHeight(320)
                .visibleWhen(isEmpty),
        }));
}

View offlineVideosView(ProjectWorkspace& workspace)
{
    const auto rowOf = [](const ProjectVideo& video) {
        return MetadataRow{video["caption"].text(u"Projektvideo"_s), video.createdAt()};
    };
    return offlineMetadata(workspace, u"Projektvideor – lokal läskopia"_s,
        [&workspace, rowOf] { return mapped(workspace.videos, rowOf); });
}

} // namespace dizur
