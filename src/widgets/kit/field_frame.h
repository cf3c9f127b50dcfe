#pragma once

#include "widgets/kit/layout.h"
#include "widgets/kit/user_input.h"

namespace dizur {

/// The outline of a text field or a drop-down, with the label that floats up onto it and the line of help under it.
class FieldFrame : public Box, public UserInput {
public:
    /// `control` takes the focus, and the room between `leading` and `trailing`.
    FieldFrame(Text label, QWidget* control);

    Box* const leading = new Flow(Flow::Kind::Row);
    Box* const trailing = new Flow(Flow::Kind::Row);
    Box* const notes = new Flow(Flow::Kind::Row);

    void setHasContent(bool hasContent);
    void setHint(const QString& hint);
    void setInvalid(bool invalid);
    QWidget* control() const { return m_control; }
    /// A text field tells; a drop-down has an InputMark.
    bool isChangedByUser() const override { return false; }

protected:
    int measureWidth() const override { return 220; }
    int measureHeight(int width) const override;
    void arrange(QRect area) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    int labelRoom() const { return m_label.isEmpty() ? 0 : 6; }
    int notesHeight(int width) const;
    int controlWidth(int width) const;

    QWidget* m_control;
    QString m_label;
    QString m_hint;
    QRect m_outline;
    bool m_hasContent = false;
    bool m_invalid = false;
};

} // namespace dizur
