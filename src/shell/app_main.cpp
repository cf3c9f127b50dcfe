// The entry point of the application library.

#include "core/build_settings.h"
#include "core/error.h"
#include "shell/app_view.h"
#include "shell/dizur_app.h"

#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <clocale>

using namespace dizur;

namespace {

/// The window's icon, decoded when a window first asks for it rather than before the first paint. Read as the PNG
/// that it is, which Qt decodes itself: guessing the format would load every image plugin, and the libraries that
/// they use.
class WindowIcon : public QIconEngine {
public:
    QIconEngine* clone() const override { return new WindowIcon(*this); }
    QString key() const override { return u"dizur-window-icon"_s; }
    bool isNull() override { return full().isNull(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {full().size()}; }

    /// Like a pixmap icon's: the whole picture where it fits, else scaled down into the size asked for.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const QSize whole = full().size();
        return whole.width() <= size.width() && whole.height() <= size.height()
            ? whole
            : whole.scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize shown = actualSize(size, mode, state);
        return QPixmap::fromImage(
            shown == full().size() ? full() : full().scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    void paint(QPainter* painter, const QRect& area, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap shown = pixmap(area.size(), mode, state);
        QRect placed(QPoint(), shown.size());
        placed.moveCenter(area.center());
        painter->drawPixmap(placed, shown);
    }

private:
    const QImage& full()
    {
        if (m_image.isNull()) {
            QImageReader reader(u":/icon/dizur.png"_s, "png");
            reader.setAutoDetectImageFormat(false);
            m_image = reader.read();
        }
        return m_image;
    }

    QImage m_image;
};

} // namespace

DizurView::DizurView()
{
    // Qt has just adopted the user's locale, and libmpv refuses to start with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(u"Dizur"_s);
    QApplication::setApplicationVersion(build::version);
    QApplication::setWindowIcon(QIcon(new WindowIcon));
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
