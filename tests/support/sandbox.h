#pragma once

#include "core/disk_steps.h"
#include "platform/preferences.h"
#include "support/fake_clock.h"
#include "support/fake_platform.h"
#include "support/testing.h"

#include <QColor>
#include <QSize>

#include <atomic>
#include <semaphore>

namespace dizur {

/// A computer of its own for as long as it lives: an empty home with real files, preferences and databases, and a fake
/// for everything else.
class Sandbox {
public:
    Sandbox() = default;
    ~Sandbox();

    /// As if the program had ended: its databases are closed, and only what was stored remains.
    void restart();

    /// A path in the home, outside the program's own folders.
    QString path(const QString& name) const { return joinPath(folders.home(), name); }
    /// Writes a file there, and gives its path.
    QString makeFile(const QString& name, QByteArrayView content) const;

    FakeClock clock;
    FakeFolders folders;
    Preferences& preferences = Preferences::get();
    FakeSecureStore secureStore;
    FakePickers pickers;
    FakeOpener opener;
    FakeProcesses processes;
    FakeDiskSpace diskSpace;
};

/// While it lives, nothing can be written to a file or database whose path holds `pathPart`.
class FullDisk : DiskObserver {
public:
    explicit FullDisk(const QString& pathPart = {});
};

/// While it lives, the first write to a file whose path holds `pathPart` waits on its worker until release(), as on a
/// slow disk. Meanwhile nothing else may be written, by any thread.
class SlowDisk {
public:
    explicit SlowDisk(const QString& pathPart);
    SlowDisk(const SlowDisk&) = delete;
    ~SlowDisk() { release(); }

    /// The write has begun, and waits.
    bool isHolding() const { return m_holding; }
    void release();

private:
    std::atomic<bool> m_holding = false;
    std::atomic<bool> m_released = false;
    std::binary_semaphore m_gate{0};
    /// Last, so that it is gone before the gate.
    DiskObserver m_disk;
};

QByteArray samplePng(QSize size = {64, 48}, QColor color = Qt::darkGreen);
QByteArray sampleJpeg(QSize size = {64, 48}, QColor color = Qt::darkGreen);
/// A progressive JPEG, as Qt writes it in 10 scans, with its last scan sent again `repeats` times before its end, as a
/// forged file can: each repeat adds a few hundred bytes and a pass of the decoder over the whole picture.
QByteArray progressiveJpeg(QSize size, int repeats = 0);
/// A valid PNG of transparent pixels, of any size, made without holding them: its few megabytes hold the rows as
/// runs, as the best compressor would write them.
QByteArray blankPng(QSize size);
/// A chunk of a PNG or an MNG: its length, type and data, and their checksum.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data);

} // namespace dizur
