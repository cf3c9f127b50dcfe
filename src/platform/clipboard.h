#pragma once

#include "platform/service.h"

#include <QImage>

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

    /// Nothing when the clipboard holds no picture; a null image when it holds one that cannot be read. A picture that
    /// another program offers encoded fails as decodeImage() does, with the error of the first of its formats.
    virtual std::optional<QImage> readImage() = 0;
};

namespace detail {
/// The system's writeImage(), in clipboard_linux.cpp and clipboard_windows.cpp.
bool writeSystemClipboard(const WinClipboardDib& dib);
} // namespace detail

} // namespace dizur
