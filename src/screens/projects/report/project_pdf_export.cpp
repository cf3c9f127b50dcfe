#include "screens/projects/report/project_pdf_export.h"

#include "core/files.h"
#include "core/text.h"
#include "models/projects/project_report_texts.h"
#include "platform/images.h"
#include "platform/pickers.h"
#include "services/offline/offline_inventory_cache.h"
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
    /// The pictures that were had but could not be read, by caption or number.
    QStringList unreadable;
    /// The pictures that could not be had, each with its reason.
    QStringList missing;
};

QString shortfallOf(const Gathered& gathered, bool isServer)
{
    QString note;
    if (!gathered.missing.isEmpty()) {
        note = (isServer ? u"Bilder som inte kunde hämtas och saknas i rapporten: "_s
                         : u"Bilder som inte kunde läsas från disken och saknas i rapporten: "_s)
            + namedWarnings(gathered.missing, gathered.missing.size());
    }
    if (!gathered.unreadable.isEmpty()) {
        note = joinSentences(
            note, u"Bilder som inte kunde läsas och saknas i rapporten: "_s + gathered.unreadable.join(u", "_s));
    }
    return sentence(note);
}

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
        const QString name = image.caption(u"bild #"_s + intText(*image.id()));
        std::optional<QByteArray> bytes;
        try {
            bytes = co_await pictureBytes(workspace, image);
        } catch (const Error& error) {
            QString reason = trim(error.message());
            if (reason.endsWith(u'.'))
                reason.chop(1);
            gathered.missing.append(name + u": "_s + reason);
            continue;
        }
        const auto thumbnail = co_await orNothing(inBackground([&] { return thumbnailOf(*bytes); }));
        if (thumbnail)
            report.images.append({*image.id(), *thumbnail, image.caption(), image.logEntryId()});
        else
            gathered.unreadable.append(name);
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
    const QString shortfall = shortfallOf(gathered, workspace.isServer());
    workspace.page.showMessage(
        shortfall.isEmpty() ? u"PDF sparad: "_s + *path : joinSentences(u"PDF sparad: "_s + *path, shortfall));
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
