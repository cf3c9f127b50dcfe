#include "screens/projects/report/project_pdf_export.h"

#include "core/files.h"
#include "models/projects/project_report_texts.h"
#include "platform/images.h"
#include "platform/pickers.h"
#include "services/projects/project_pdf_service.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

constexpr int pictureSide = 1400;
const QString actionName = u"Exportera projekt till PDF"_s;

/// Every picture waits in memory until the report is built, which hundreds of whole photos would not fit. A picture
/// that no decoder reads, or whose end is missing, fails here, so that it is left out rather than failing the whole
/// report or being printed cut short.
QByteArray thumbnailOf(const QByteArray& bytes)
{
    constexpr qsizetype smallEnough = 512 * 1024;
    if (bytes.size() <= smallEnough) {
        requireUsablePicture(bytes); // a few hundred kilobytes may still hold many megapixels
        return bytes;
    }
    requireWholePicture(bytes);
    const QImage image = decodeImage(bytes, {pictureSide, pictureSide});
    return image.hasAlphaChannel() ? encodePng(image) : encodeJpeg(image);
}

/// Fails with the reason when it cannot be had.
Task<QByteArray> pictureBytes(ProjectWorkspace& workspace, ProjectImage image)
{
    if (!workspace.isServer())
        co_return co_await inBackground([&] { return readFile(image.path()); });
    const auto thumbnail = co_await orNothing(
        workspace.api().projects().projectImageThumbnailBytes(workspace.projectId(), *image.id(), pictureSide));
    if (thumbnail)
        co_return *thumbnail;
    co_return co_await workspace.imageBytes(*image.id());
}

struct Gathered {
    ProjectReport report;
};

Task<Gathered> gather(ProjectWorkspace& workspace)
{
    const AppSettings& settings = workspace.settings();
    Gathered gathered;
    ProjectReport& report = gathered.report;
    report.workshopName = settings.displayName.value_or(settings.username.value_or(u"Dizur"_s));
    if (workspace.isServer()) {
        const ProjectsApi api = workspace.api().projects();
        report.journal = records<JournalEntry>(co_await api.listProjectLog(workspace.projectId()));
        report.consumption = co_await api.listProjectConsumption(workspace.projectId());
        report.videos = co_await api.listProjectVideos(workspace.projectId());
    }
    const ProjectImages images = workspace.images;
    for (const ProjectImage& image : images) {
        if (!image.id() || !workspace.page.isShown())
            continue;
        // A picture that cannot be had, or read, is left out of the report without a message.
        const std::optional<QByteArray> bytes = co_await orNothing(pictureBytes(workspace, image));
        if (!bytes)
            continue;
        const auto thumbnail = co_await orNothing(inBackground([&] { return thumbnailOf(*bytes); }));
        if (thumbnail)
            report.images.append({*image.id(), *thumbnail, image.caption(), image.logEntryId()});
    }
    report.project = workspace.project;
    co_return gathered;
}

Task<> buildAndSave(ProjectWorkspace& workspace)
{
    const Gathered gathered = co_await gather(workspace);
    const ProjectReport& content = gathered.report;
    if (!workspace.page.isShown())
        co_return;
    const QString family = WorkshopTheme::font().family();
    const QByteArray pdf = co_await inBackground([&] { return ProjectPdfService(family).build(content); });
    if (!workspace.page.isShown())
        co_return;
    const auto path = co_await Pickers::get().saveFile(actionName, report::fileName(content.project), pdf, {u"pdf"_s});
    if (!path)
        co_return;
    workspace.page.showMessage(u"PDF sparad: "_s + *path);
}

} // namespace

Task<> exportProjectPdf(ProjectWorkspace& workspace)
{
    if (workspace.busy)
        co_return;
    const auto hold = workspace.busy.hold();
    if (const std::optional<Error> failure = co_await failureOf(buildAndSave(workspace)))
        workspace.page.showMessage(u"Kunde inte exportera PDF: "_s + failure->text());
}

View exportPdfButton(ProjectWorkspace& workspace)
{
    const auto unavailable = [&] { return workspace.busy || workspace.isOffline(); };
    const auto run = [&] { return exportProjectPdf(workspace); };
    return iconButton(Icon::PictureAsPdf, actionName, run).disabledWhen(unavailable);
}

} // namespace dizur
