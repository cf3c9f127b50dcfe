#include "screens/projects/report/project_pdf_export.h"

#include "core/files.h"
#include "core/text.h"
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
/// that no decoder reads fails here, so that it is left out rather than failing the whole report.
QByteArray thumbnailOf(const QByteArray& bytes)
{
    constexpr qsizetype smallEnough = 512 * 1024;
    if (bytes.size() <= smallEnough) {
        decodeImage(bytes);
        return bytes;
    }
    const QImage image = decodeImage(bytes, {pictureSide, pictureSide});
    return image.hasAlphaChannel() ? encodePng(image) : encodeJpeg(image);
}

/// Nothing when it cannot be had, and then `failure` says why.
Task<std::optional<QByteArray>> pictureBytes(ProjectWorkspace& workspace, ProjectImage image, QString* failure)
{
    try {
        if (!workspace.isServer())
            co_return co_await inBackground([&] { return readFile(image.path()); });
        const auto thumbnail = co_await orNothing(
            workspace.api().projects().projectImageThumbnailBytes(workspace.projectId(), *image.id(), pictureSide));
        if (thumbnail)
            co_return thumbnail;
        co_return co_await workspace.imageBytes(*image.id());
    } catch (const Error& error) {
        *failure = error.message();
    }
    co_return std::nullopt;
}

struct Gathered {
    ProjectReport report;
    /// The pictures that were had but could not be read, by caption or number.
    QStringList unreadable;
    /// The pictures that could not be had, by caption or number, and the first reason why.
    QStringList unfetched;
    QString unfetchedBecause;
};

QString captionOf(const ProjectImage& image)
{
    return image.caption(u"bild #"_s + intText(*image.id()));
}

/// What the saved report lacks, if anything, so that a report with a gap is never taken for the whole project.
QString missingPictures(const Gathered& gathered)
{
    QString note;
    if (!gathered.unreadable.isEmpty())
        note = u"Bilder som inte kunde läsas och saknas i rapporten: "_s + gathered.unreadable.join(u", "_s) + u'.';
    if (!gathered.unfetched.isEmpty()) {
        note = joinSentences(
            note, u"Bilder som inte kunde hämtas och saknas i rapporten: "_s + gathered.unfetched.join(u", "_s) + u'.');
        note = joinSentences(note, sentence(u"Orsak: "_s + gathered.unfetchedBecause));
    }
    return note;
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
        QString failure;
        const std::optional<QByteArray> bytes = co_await pictureBytes(workspace, image, &failure);
        if (!bytes) {
            if (gathered.unfetched.isEmpty())
                gathered.unfetchedBecause = failure;
            gathered.unfetched.append(captionOf(image));
            continue;
        }
        const auto thumbnail = co_await orNothing(inBackground([&] { return thumbnailOf(*bytes); }));
        if (thumbnail)
            report.images.append({*image.id(), *thumbnail, image.caption(), image.logEntryId()});
        else
            gathered.unreadable.append(captionOf(image));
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
    if (const auto path =
            co_await Pickers::get().saveFile(actionName, report::fileName(content.project), pdf, {u"pdf"_s})) {
        const QString missing = missingPictures(gathered);
        workspace.page.showMessage(
            missing.isEmpty() ? u"PDF sparad: "_s + *path : joinSentences(u"PDF sparad: "_s + *path, missing));
    }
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
