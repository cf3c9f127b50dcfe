#pragma once

#include <QImage>
#include <QProcess>

#include <qt_windows.h>

namespace dizur {

/// A started dizur.exe, seen and worked as a user would: through its window, the keyboard and the screen.
class RunningProgram {
public:
    /// It is given nothing of this process's environment that could help it find a library.
    explicit RunningProgram(const QString& path, const QStringList& arguments = {});

    /// Waits until the window titled "Dizur" is visible.
    HWND window();
    QRect clientArea();
    /// The application's view, in the coordinates of the client area.
    QRect viewArea();

    QImage picture();
    /// Waits until the picture has stopped changing, and saves it in the folder DIZUR_SCREENSHOTS.
    QImage screenshot(const QString& name);

    void click(QPoint inClientArea);
    void press(WORD key, WORD modifier = 0);
    void type(const QString& text);

    /// Waits for the process to end; -1 after a crash.
    int exitCode();

private:
    QProcess m_process;
    HWND m_window = nullptr;
};

} // namespace dizur
