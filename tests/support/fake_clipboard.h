#pragma once

#include "platform/clipboard.h"

namespace dizur {

/// The clipboard while it lives.
class FakeClipboard : public Clipboard {
public:
    /// Held decoded, as a picture that this program copied.
    std::optional<QImage> image;
    /// Another program holds the clipboard.
    bool held = false;
    int writeAttempts = 0;

    bool writeImage(const WinClipboardDib& dib) override
    {
        ++writeAttempts;
        if (!held)
            image = dib.image();
        return !held;
    }

    std::optional<Offer> offer() override { return image ? std::optional(Offer{.decoded = *image}) : std::nullopt; }
    Task<QByteArray> bytesOf(QString) override { return ready(QByteArray()); }

    bool writeText(const QString& copied) override
    {
        ++writeAttempts;
        if (!held)
            text = copied;
        return !held;
    }

    QString text;

private:
    Replacement m_inForce{*this};
};

} // namespace dizur
