#include "widgets/kit/field_frame.h"
#include "widgets/kit/fields.h"
#include "widgets/kit/label.h"
#include "widgets/kit/panel.h"
#include "widgets/kit/popup.h"
#include "widgets/kit/refusal.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>

namespace dizur {
namespace {

/// Its accessible description is the option that it shows.
class CurrentOption : public QAbstractButton {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(WorkshopTheme::font());
        painter.setPen(textColorOf(this, Tone::OnSurface));
        painter.drawText(rect().adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(accessibleDescription(), Qt::ElideRight, width() - 2));
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (isEnterKey(*event) || event->key() == Qt::Key_Down || event->key() == Qt::Key_Space)
            click();
        else
            event->ignore();
    }
};

} // namespace

FieldView detail::dropdown(Text label, Text shown, Callback<QList<Option<qsizetype>>()> options,
    Callback<qsizetype()> current, Handler<qsizetype> pick, const void* variable)
{
    auto* control = new CurrentOption;
    auto* frame = new FieldFrame(std::move(label), control);
    frame->setCursor(Qt::PointingHandCursor);
    frame->trailing->add(icon(Icon::ArrowDropDown).widget());
    frame->bind(std::move(shown), [=](const QString& now) {
        control->setAccessibleDescription(now);
        control->update();
        frame->setHasContent(!now.isEmpty());
    });

    const auto openMenu = [=] {
        const QList<Option<qsizetype>> offered = options();
        const qsizetype chosen = current();
        QList<MenuItem> items;
        for (const Option<qsizetype>& option : offered) {
            const auto choose = [pick, frame = QPointer(frame), index = option.value, chosen, variable] {
                if (frame && index != chosen)
                    withdrawRefusalsAbout(frame, variable);
                return pick(index);
            };
            items.append(
                {option.label, choose, option.icon, option.enabled, option.value == chosen, false, option.swatch});
        }
        showMenu(frame, items);
    };
    QObject::connect(control, &QAbstractButton::clicked, [=] { perform(frame, openMenu); });
    return FieldView(frame);
}

} // namespace dizur
