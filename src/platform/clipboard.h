#pragma once

#include "core/task.h"
#include "platform/service.h"

#include <QImage>
#include <QStringList>

#include <optional>
#include <span>

namespace dizur {

/// A picture on its way to the clipboard, which can write itself as a device-independent bitmap (CF_DIB).
class WinClipboardDib {
public:
    /// Throws a state error for a picture that is empty, has a side above 16384 or holds more than 200 MiB.
    explicit WinClipboardDib(const QImage& image);

    static bool isAllowed(QSize size);

    const QImage& image() const { return m_image; }

    /// The 40-byte header and the pixels.
    size_t byteCount() const;

    /// Rows run from the top, and alpha is dropped. Throws an argument error unless `buffer` is byteCount() long.
    void fill(std::span<uchar> buffer) const;

private:
    QImage m_image;
};

/// The system's clipboard, as far as pictures and copied texts go.
class Clipboard : public Service<Clipboard> {
public:
    static Clipboard& system();

    /// False when another program holds the clipboard. Throws on any other failure.
    virtual bool writeImage(const WinClipboardDib& dib) = 0;

    /// False when the clipboard does not hold the text afterwards, as when another program held it.
    virtual bool writeText(const QString& text) = 0;
    /// Throws, in the user's words, where writeText() gives false.
    void copyText(const QString& text);

    /// The clipboard's picture as a PNG file's bytes: nothing when it holds none. It is checked as a picked file is
    /// (requireUsablePicture()), and one that comes in another format is decoded upright and written as a PNG, all off
    /// the UI thread. Of a picture offered in several formats the first that passes is taken; when none does, this
    /// fails with the error of the first, as the check gives it. One that the clipboard holds decoded is refused when
    /// it is larger than a camera's (OversizedPicture), and fails as unreadable when it is empty.
    Task<std::optional<QByteArray>> readPng();

protected:
    /// What the clipboard holds of a picture, as it holds it.
    struct Offer {
        /// The formats in which it holds the picture encoded, in its order.
        QStringList formats;
        /// The picture as the system or this program holds it decoded, where it holds none encoded.
        QImage decoded;
    };

    /// Nothing when the clipboard holds no picture. On the UI thread, and decodes nothing.
    virtual std::optional<Offer> offer() = 0;
    /// The bytes of one of the offer's formats, read only when those before it were refused. Empty when the clipboard
    /// no longer holds them.
    virtual Task<QByteArray> bytesOf(QString format) = 0;
};

namespace detail {
/// The system's writeImage(), in clipboard_linux.cpp and clipboard_windows.cpp.
bool writeSystemClipboard(const WinClipboardDib& dib);

/// The formats in which the system's own clipboard holds a picture, besides those that Qt names as MIME types: on
/// Windows its PNG and its bitmap, which Qt would decode on the UI thread. None elsewhere.
QStringList systemPictureFormats();
/// One of them as the bytes of a file that the one decoder reads, such as a bitmap with the header of a BMP file. Safe
/// on any thread.
QByteArray systemPictureBytes(const QString& format);
} // namespace detail

} // namespace dizur
