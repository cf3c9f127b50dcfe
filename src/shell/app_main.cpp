// The entry point of the application library.

#include "core/build_settings.h"
#include "core/error.h"
#include "shell/app_view.h"
#include "shell/dizur_app.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>

#include <clocale>

using namespace dizur;

namespace {

/// Read as the PNG that it is, which Qt decodes itself: guessing the format would load every image plugin, and the
/// libraries that they use, before the first paint.
QImage windowIcon()
{
    QImageReader reader(u":/icon/dizur.png"_s, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

DizurView::DizurView()
{
    // Qt has just adopted the user's locale, and libmpv refuses to start with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(u"Dizur"_s);
    QApplication::setApplicationVersion(build::version);
    QApplication::setWindowIcon(QPixmap::fromImage(windowIcon()));
    widget = std::make_unique<DizurApp>();
}

DizurView::~DizurView() = default;

namespace {

// Dizur takes no arguments. No exception may reach the host, which sees a C function.
DizurView* createView(const char* const*, int, void* parentWindow, int width, int height)
{
    try {
        auto view = std::make_unique<DizurView>();
        attachToHost(*view, parentWindow, QSize(width, height));
        return view.release();
    } catch (const std::exception& failure) {
        qCritical("Dizur could not start: %s", failure.what());
        return nullptr;
    }
}

DizurAppInterface makeInterface()
{
    DizurAppInterface app{.createView = createView, .destroyView = [](DizurView* view) { delete view; }};
    addHostOperations(app);
    return app;
}

} // namespace

void dizur::placeFirstWindow(QWidget& window, QPoint origin)
{
    const QScreen* screen = QGuiApplication::screenAt(origin);
    screen = screen ? screen : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect();
    if (free.isEmpty())
        return window.move(origin);
    const QSize size = window.size().boundedTo(free.size());
    // move() places the frame, and resize() what lies inside it.
    window.resize(size);
    window.move(std::clamp(origin.x(), free.x(), free.x() + free.width() - size.width()),
        std::clamp(origin.y(), free.y(), free.y() + free.height() - size.height()));
}

extern "C" Q_DECL_EXPORT const DizurAppInterface* dizurAppInterface()
{
    static const DizurAppInterface app = makeInterface();
    return &app;
}
