#include "screens/projects/videos/project_videos.h"

#include "core/lists.h"
#include "core/text.h"
#include "screens/projects/images/project_gallery.h"
#include "screens/projects/project_camera.h"
#include "services/media/video_library_service.h"
#include "widgets/kit/dialog.h"
#include "widgets/kit/unclear_write.h"
#include "widgets/media/project_video_player_screen.h"

#include <QScopeGuard>

namespace dizur {
namespace {

/// The server's record of an upload names the video: without its id, what it stored is unknown.
Task<ProjectVideo> storedVideo(ProjectsApi api, Id project, QString path)
{
    const ProjectVideo stored(co_await api.uploadProjectVideo(project, path));
    if (!stored.id())
        throw Error::unclearReceipt(u"Servervideon saknar id."_s, Error::Kind::General);
    co_return stored;
}

QString markersJson(const WorkshopVideoMarkers& markers)
{
    return Json::arrayOf(markers).encode();
}

/// The file arrived, but not the request that follows it.
bool lacksDetails(const ProjectVideo& video, const LocalWorkshopVideo& copy)
{
    return copy.durationMs && !video.durationMs() && video.markers().isEmpty();
}

/// What a sync that stopped had fetched by then; empty when nothing.
QString fetchedBefore(qsizetype fetched)
{
    if (fetched == 0)
        return {};
    return (fetched == 1 ? u"1 video"_s : intText(fetched) + u" videor"_s) + u" hämtades före felet."_s;
}

} // namespace

Task<> ProjectVideos::openVideoCamera()
{
    const QStringList photos = co_await WorkshopCameraDialog::captureMany(
        m_workspace.page, u"Arbetsvideo · foto, ljud och markörer"_s, 20, projectCameraOptions(m_workspace));
    co_await m_workspace.area<ProjectGallery>().storeImages(photos);
}

Task<> ProjectVideos::uploadCapturedVideo(WorkshopVideoCapture capture)
{
    LocalWorkshopVideo video;
    try {
        video = m_local.remember(co_await VideoLibraryService::saveCapture(m_workspace.projectId(), capture));
    } catch (const Error& error) {
        m_workspace.page.showMessage(u"Kunde inte spara lokal råvideo: "_s + error.text());
        throw;
    }
    if (m_workspace.isServer()) {
        if (const std::optional<Error> failure = co_await failureOf(upload(video)))
            m_workspace.page.showMessage(
                u"Råvideon är säker lokalt men serverkopian misslyckades: "_s + failure->text());
    }
    co_await readLists();
}

Task<> ProjectVideos::uploadPendingLocalVideo(LocalWorkshopVideo video)
{
    if (!m_workspace.isServer() || m_local.latest(video).serverId)
        co_return;
    const auto busy = m_workspace.busy.hold();
    try {
        co_await upload(video);
        co_await readLists();
    } catch (const Error& error) {
        m_workspace.page.showMessage(u"Kunde inte synka videon: "_s + error.text());
    }
}

Task<> ProjectVideos::syncMissingVideoCopies(bool manual)
{
    if (!m_workspace.isServer() || m_workspace.busy || !(manual || VideoLibraryService::autoLocalCopyEnabled()))
        co_return;
    const auto busy = m_workspace.busy.hold();
    try {
        // A copy that has been damaged since the list was read is fetched again.
        co_await m_local.read();
        qsizetype fetched = 0;
        const QList<ProjectVideo> videos = m_workspace.videos;
        for (qsizetype index = 0; index < videos.size(); ++index) {
            const ProjectVideo video = videos[index];
            if (!video.id())
                continue;
            if (const std::optional<LocalWorkshopVideo> copy = m_local.copyOf(video.id()); !copy) {
                // The copies fetched before it are kept, and the message must not hide them.
                if (const std::optional<Error> failure = co_await failureOf(fetchCopy(video))) {
                    co_await m_local.read();
                    co_return m_workspace.page.showMessage(joinSentences(u"Videosynkningen avbröts: "_s
                            + video.caption(u"Arbetsvideo "_s + intText(index + 1)) + u" kunde inte hämtas: "_s
                            + failure->message(),
                        fetchedBefore(fetched)));
                }
                ++fetched;
            } else if (lacksDetails(video, *copy)) {
                co_await sendDetails(*copy);
                co_await readLists();
            }
        }
        co_await m_local.read();
        if (manual && fetched > 0)
            m_workspace.page.showMessage(u"Hämtade "_s + intText(fetched) + u" videor till den lokala videomappen."_s);
        else if (manual)
            m_workspace.page.showMessage(u"Alla servervideor finns redan lokalt."_s);
    } catch (const Error& error) {
        m_workspace.page.showMessage(u"Videosynkningen avbröts: "_s + error.text());
    }
}

Task<> ProjectVideos::playLocalVideo(LocalWorkshopVideo video, QString title)
{
    return m_workspace.page.open<ProjectVideoPlayerScreen>(
        video, title, [this, video](const WorkshopVideoMarkers& markers) { return saveMarkers(video, markers); });
}

Task<> ProjectVideos::openProjectVideo(ProjectVideo video)
{
    // A second click during the download must not open a second player.
    if (!m_workspace.isServer() || !video.id() || m_opening.contains(*video.id()))
        co_return;
    m_opening.insert(*video.id());
    const auto opened = qScopeGuard([&] { m_opening.remove(*video.id()); });
    const auto busy = m_workspace.busy.hold();
    try {
        const LocalWorkshopVideo copy = co_await fetchCopy(video);
        co_await playLocalVideo(copy, video.caption(u"Arbetsvideo"_s));
    } catch (const Error& error) {
        m_workspace.page.showMessage(u"Kunde inte öppna videon: "_s + error.text());
    }
}

Task<> ProjectVideos::deleteProjectVideo(ProjectVideo video)
{
    if (!m_workspace.isServer() || !video.id())
        co_return;
    if (!co_await confirmDestructive(m_workspace.page, u"Ta bort serverkopian?"_s,
            u"Videon tas bort från serverbiblioteket. En redan synkad lokal råfil på PC/mobil lämnas orörd."_s,
            u"Ta bort serverkopia"_s))
        co_return;
    const auto remove = [&] {
        return m_workspace.api().projects().deleteProjectVideo(m_workspace.projectId(), *video.id());
    };
    // A removal that failed, or whose answer was lost, ends without a message: the lists show what was read last,
    // which after a lost answer is read again to tell whether the video went.
    try {
        co_await UnclearWrite::once(remove, [this] { return readLists(); }, UnclearWrite::deleted);
        if (const std::optional<LocalWorkshopVideo> copy = m_local.copyOf(video.id()))
            m_local.remember(VideoLibraryService::markServerRemoved(*copy));
        co_await readLists();
    } catch (const Error&) {
    }
}

Task<> ProjectVideos::upload(LocalWorkshopVideo video)
{
    // A damaged recording has no other source, and the server would keep it as if it were whole.
    co_await VideoLibraryService::requireWhole(video);
    const auto send = [&] {
        return storedVideo(m_workspace.api().projects(), m_workspace.projectId(), video.localPath);
    };
    const ProjectVideo stored(co_await UnclearWrite::once(send, [this] { return readLists(); }));
    // Before anything else can fail: a video that does not know its server copy would be uploaded again.
    video = m_local.remember(VideoLibraryService::markUploaded(m_local.latest(video), *stored.id()));
    if (!m_workspace.videos.contains(stored))
        m_workspace.videos.append(stored);
    // The video is on the server whatever follows, and a sync of the copies sends the details again.
    if (const std::optional<Error> failure = co_await failureOf(sendDetails(video))) {
        m_workspace.page.showMessage(
            joinSentences(u"Videon finns på servern, men det är inte bekräftat att dess längd och markörer sparades: "_s
                    + failure->message(),
                u"De skickas igen när de lokala kopiorna synkas."_s));
    }
}

Task<> ProjectVideos::sendDetails(LocalWorkshopVideo video)
{
    co_await m_workspace.api().projects().updateProjectVideo(
        m_workspace.projectId(), *video.serverId, markersJson(video.markers), video.durationMs);
}

Task<LocalWorkshopVideo> ProjectVideos::fetchCopy(ProjectVideo video)
{
    co_return m_local.remember(
        co_await VideoLibraryService::ensureServerVideoLocal(m_workspace.api(), m_workspace.projectId(), video));
}

Task<> ProjectVideos::saveMarkers(LocalWorkshopVideo video, WorkshopVideoMarkers markers)
{
    video = m_local.remember(VideoLibraryService::updateMarkers(m_local.latest(video), markers));
    const auto store = [&] {
        return m_workspace.api().projects().updateProjectVideo(
            m_workspace.projectId(), *video.serverId, markersJson(markers));
    };
    if (video.serverId && m_workspace.isServer())
        co_await UnclearWrite::once(store, [this] { return readLists(); }, UnclearWrite::changed);
    co_await readLists();
}

Task<> ProjectVideos::readLists()
{
    co_await m_local.read();
    if (m_workspace.isServer())
        co_await m_workspace.readServerVideos();
}

} // namespace dizur
