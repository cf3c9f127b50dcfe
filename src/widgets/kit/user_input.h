#pragma once

#include "widgets/kit/refusal.h"
#include "widgets/kit/value.h"

#include <QObject>
#include <QPointer>

namespace dizur {

/// A control that the user fills in: a closing dialog asks before it discards what the user changed in one.
class UserInput {
public:
    virtual ~UserInput() = default;
    /// Whether the user has made it show something else than before their first change.
    virtual bool isChangedByUser() const = 0;
};

/// The UserInput of a control that shows a bound value, such as a check box or a set of options. It belongs to the
/// control's widget, and remembers the value from before the user's first change.
class InputMark : public QObject, public UserInput {
public:
    InputMark() = default;

    /// To be called as the user changes the value, before it changes.
    template <class T>
    void noteChange(const Bound<T>& value)
    {
        if (!m_differs)
            m_differs = [value, before = value.get()] { return !(value.get() == before); };
    }

    /// Sets `value` to what `next()` gives, as the user's change: a refusal about it, shown around the control, goes
    /// when that is another value.
    template <class T, class Next>
    Action setting(Bound<T> value, Next next)
    {
        return [mark = QPointer(this), value, next] {
            const T now = next();
            if (mark) {
                mark->noteChange(value);
                if (!(now == value.get()))
                    withdrawRefusalsAbout(mark->parent(), value.variable);
            }
            return value.set(now);
        };
    }

    bool isChangedByUser() const override { return m_differs && m_differs(); }

private:
    Callback<bool()> m_differs;
};

} // namespace dizur
