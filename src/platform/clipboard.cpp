#include "platform/clipboard.h"

#include "core/error.h"
#include "core/lists.h"
#include "platform/images.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

namespace dizur {
namespace {

constexpr int headerBytes = 40;
constexpr int longestSide = 16384;
constexpr qint64 mostPixelBytes = 200LL * 1024 * 1024;

/// As a picked file is checked; one that comes as a PNG is kept as it comes, as a picked file is.
QByteArray checkedPng(const QByteArray& bytes)
{
    requireUsablePicture(bytes);
    return bytes.startsWith("\x89PNG\r\n\x1A\n") ? bytes : encodePng(decodeImage(bytes));
}

QByteArray pngOf(const QImage& picture)
{
    if (picture.isNull())
        throw Error::format(u"Bilden kunde inte läsas."_s);
    requireCameraSize(picture.size());
    return encodePng(picture);
}

qint64 pixelBytes(QSize size)
{
    return qint64(size.width()) * size.height() * 4;
}

class SystemClipboard : public Clipboard {
public:
    bool writeImage(const WinClipboardDib& dib) override { return detail::writeSystemClipboard(dib); }

    bool writeText(const QString& text) override
    {
        // Qt only warns when the system refuses the text, and the clipboard then still holds what it held before.
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(text);
        return clipboard->text() == text;
    }

    std::optional<Offer> offer() override
    {
        const QMimeData* content = QGuiApplication::clipboard()->mimeData();
        if (!content || !content->hasImage())
            return std::nullopt;
        // Bytes that another program offers are read by the one decoder, rather than by Qt's own reading, which would
        // take any size, any number of scans and a picture cut short, on this thread.
        Offer offered{.formats = filtered(content->formats(), [](const QString& format) {
            return format.startsWith(u"image/"_s);
        }) + detail::systemPictureFormats()};
        // Only a picture that this program put there comes decoded alone.
        if (offered.formats.isEmpty())
            offered.decoded = content->imageData().value<QImage>();
        return offered;
    }

    Task<QByteArray> bytesOf(QString format) override
    {
        // Qt's names are MIME types; the system's own are fetched as the system keeps them, which copies the whole
        // picture, off this thread.
        if (!format.contains(u'/'))
            co_return co_await inBackground([format] { return detail::systemPictureBytes(format); });
        const QMimeData* content = QGuiApplication::clipboard()->mimeData();
        co_return content ? content->data(format) : QByteArray();
    }
};

} // namespace

WinClipboardDib::WinClipboardDib(const QImage& image)
{
    if (!isAllowed(image.size()))
        throw Error::state(u"Bilden är för stor eller har ett ogiltigt pixelformat."_s);
    m_image = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
}

bool WinClipboardDib::isAllowed(QSize size)
{
    return !size.isEmpty() && std::max(size.width(), size.height()) <= longestSide
        && pixelBytes(size) <= mostPixelBytes;
}

size_t WinClipboardDib::byteCount() const
{
    return size_t(headerBytes + pixelBytes(m_image.size()));
}

void WinClipboardDib::fill(std::span<uchar> buffer) const
{
    if (buffer.size() != byteCount())
        throw Error::argument(u"Fel DIB-bufferstorlek."_s);
    uchar* out = buffer.data();
    std::fill_n(out, headerBytes, 0);
    qToLittleEndian<qint32>(headerBytes, out);
    qToLittleEndian<qint32>(m_image.width(), out + 4);
    qToLittleEndian<qint32>(-m_image.height(), out + 8);
    qToLittleEndian<qint16>(1, out + 12);  // planes
    qToLittleEndian<qint16>(32, out + 14); // bits per pixel
    qToLittleEndian<qint32>(qint32(pixelBytes(m_image.size())), out + 20);
    out += headerBytes;
    for (int y = 0; y < m_image.height(); ++y) {
        for (const QRgb pixel : std::span(reinterpret_cast<const QRgb*>(m_image.scanLine(y)), m_image.width())) {
            qToLittleEndian<quint32>(pixel & RGB_MASK, out);
            out += 4;
        }
    }
}

void Clipboard::copyText(const QString& text)
{
    if (!writeText(text))
        throw Error::state(
            u"Windows urklipp är upptaget eller tog inte emot texten. Ingenting kopierades – försök igen."_s);
}

Task<std::optional<QByteArray>> Clipboard::readPng()
{
    const std::optional<Offer> offered = offer();
    if (!offered)
        co_return std::nullopt;
    if (offered->formats.isEmpty())
        co_return co_await inBackground([picture = offered->decoded] { return pngOf(picture); });
    std::exception_ptr firstFailure;
    for (qsizetype at = 0; at < offered->formats.size(); ++at) {
        const QByteArray bytes = co_await bytesOf(offered->formats[at]);
        try {
            co_return co_await inBackground([&bytes] { return checkedPng(bytes); });
        } catch (const Error&) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    std::rethrow_exception(firstFailure);
}

Clipboard& Clipboard::system()
{
    static SystemClipboard clipboard;
    return clipboard;
}

} // namespace dizur
