#include "services/media/clipboard_image_service.h"

#include "core/files.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/images.h"
#include "platform/processes.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

namespace dizur {
namespace {

Q_LOGGING_CATEGORY(clipboardLog, "DizurClipboard")

constexpr int mostTries = 4;
constexpr auto retryStep = 35ms;

Generation copyRequests;

Error unreadablePicture()
{
    return Error(u"Kunde inte läsa en bild från Windows urklipp."_s);
}

void logProfile(int request, QSize size, qint64 prepareMs, qint64 totalMs)
{
    if (Processes::get().environmentVariable(u"DIZUR_CLIPBOARD_PROFILE"_s) != u"1"_s)
        return;
    qCDebug(clipboardLog).nospace() << "copy=" << request << " dimensions=" << size.width() << "x" << size.height()
                                    << " prepare_ms=" << prepareMs << " total_ms=" << totalMs;
}

} // namespace

int ClipboardImageService::nextCopyRequest()
{
    return copyRequests.next();
}

Task<> ClipboardImageService::copyImage(QImage image, int request)
{
    if (!copyRequests.isCurrent(request))
        co_return;
    if (image.isNull())
        throw Error::state(u"Kunde inte avkoda bildens pixlar för urklippet."_s);
    QElapsedTimer stopwatch;
    stopwatch.start();
    std::optional<WinClipboardDib> dib;
    try {
        dib = co_await inBackground([&image] { return WinClipboardDib(image); });
    } catch (const Error&) {
        // A copy that a newer one overtook while its pixels were read ends without a word, whatever became of it.
        if (!copyRequests.isCurrent(request))
            co_return;
        throw;
    }
    const qint64 prepareMs = stopwatch.elapsed();

    for (int attempt = 1; copyRequests.isCurrent(request); ++attempt) {
        if (Clipboard::get().writeImage(*dib))
            co_return logProfile(request, image.size(), prepareMs, stopwatch.elapsed());
        if (attempt == mostTries)
            throw Error::state(u"Windows urklipp är upptaget eller kunde inte ta emot bilden. Försök igen."_s);
        co_await delay(retryStep * attempt);
    }
}

Task<std::optional<QString>> ClipboardImageService::pasteImageToTemp()
{
    std::optional<QByteArray> png;
    try {
        png = co_await Clipboard::get().readPng();
    } catch (const OversizedPicture&) {
        throw; // refused as a picked picture is, in its own words
    } catch (const TooManyScans&) {
        throw;
    } catch (const Error&) {
        throw unreadablePicture();
    }
    if (!png)
        co_return std::nullopt;

    TempFolder folder(Folders::get().temporary(), u"dizur_paste_"_s);
    const QString path = folder.file(u"clipboard.png"_s);
    // The picture was read; a disk that will not hold it says so, so that the user does not try the clipboard again.
    // Freed on the worker too: handing a large picture's pages back takes milliseconds.
    co_await inBackground([&] { writeFile(path, std::exchange(*png, {})); });
    folder.keep();
    co_return path;
}

} // namespace dizur
