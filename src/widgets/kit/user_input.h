#pragma once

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

    /// `change`, noted as the user's.
    template <class T>
    Action noting(Bound<T> value, Action change)
    {
        return [mark = QPointer(this), value, change = std::move(change)] {
            if (mark)
                mark->noteChange(value);
            return change();
        };
    }

    bool isChangedByUser() const override { return m_differs && m_differs(); }

private:
    Callback<bool()> m_differs;
};

} // namespace dizur
