// On Linux the widget is itself the top-level window, and Qt runs the event loop.

#include "shell/app_view.h"

#include <QWidget>

namespace dizur {
namespace {

int runWindow(DizurView* view, const char* title, int x, int y)
{
    view->widget->setWindowTitle(QString::fromUtf8(title));
    placeFirstWindow(*view->widget, {x, y});
    view->widget->show();
    return QApplication::exec();
}

} // namespace

void attachToHost(DizurView& view, void*, QSize size)
{
    view.widget->resize(size);
}

void addHostOperations(DizurAppInterface& app)
{
    app.runWindow = runWindow;
}

} // namespace dizur
