/*
 * Builds conditions that read their flag anew at each call, and option lists from texts or
 * choices.
 */
#include "widgets/kit/value.h"

#include "core/lists.h"

namespace dizur {

Condition::Condition(const bool* flag) : m_read([flag] { return *flag; }) {}

Condition::Condition(const BusyFlag& busy) : m_read([&busy] { return bool(busy); }) {}

Condition Condition::operator!() const
{
    // Negating a constant gives a constant, so isConstant() still holds; otherwise the copied
    // callback keeps the reader alive.
    if (isConstant())
        return !m_constant;
    return [read = m_read] { return !read(); };
}

QList<Option<QString>> textOptions(const QStringList& texts)
{
    return mapped(texts, [](const QString& text) { return Option<QString>{text, text}; });
}

QList<Option<QString>> choiceOptions(Choices choices)
{
    return mapped(choices, [](const Choice& choice) { return Option<QString>{choice.key, choice.label}; });
}

} // namespace dizur
