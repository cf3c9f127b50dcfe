#include "platform/clipboard.h"

#include "core/error.h"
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

    std::optional<QImage> readImage() override
    {
        const QMimeData* content = QGuiApplication::clipboard()->mimeData();
        if (!content || !content->hasImage())
            return std::nullopt;
        // A picture that comes encoded is read by the one decoder, which bounds it as every picture from outside,
        // rather than by Qt's own reading, which would take any size, and any number of scans, on this thread.
        std::optional<Error> failure;
        for (const QString& format : content->formats()) {
            if (!format.startsWith(u"image/"_s))
                continue;
            try {
                return decodeImage(content->data(format));
            } catch (const Error& error) {
                failure = failure.value_or(error);
            }
        }
        if (failure)
            throw *failure;
        return content->imageData().value<QImage>();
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

Clipboard& Clipboard::system()
{
    static SystemClipboard clipboard;
    return clipboard;
}

} // namespace dizur
