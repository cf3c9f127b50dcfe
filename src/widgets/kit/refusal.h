#pragma once

#include "core/error.h"
#include "widgets/kit/value.h"

#include <QList>

class QObject;

namespace dizur {

/// Why a form refused a press, as its errorLine() shows it, with the fields that it is about: the variables that those
/// fields are bound to. It goes as the user changes one of them, so a refusal about a value that a switch or a choice
/// hides or shows names that control too. A refusal about none, as a failure of the disk or the server, stays until the
/// next press.
class Refusal {
public:
    Refusal() = default;
    /// About no field.
    Refusal(QString sentence) : m_sentence(std::move(sentence)) {}
    Refusal(QString sentence, QList<const void*> fields) : m_sentence(std::move(sentence)), m_fields(std::move(fields))
    {
    }

    /// The refusal that `error` tells: a RefusedInput's, and else one about no field.
    static Refusal of(const Error& error);

    const QString& sentence() const { return m_sentence; }
    /// The same refusal, about the same fields, in other words.
    Refusal rephrased(QString sentence) const { return {std::move(sentence), m_fields}; }
    bool isEmpty() const { return m_sentence.isEmpty(); }
    bool isAbout(const void* variable) const { return variable && m_fields.contains(variable); }
    void clear() { *this = {}; }

private:
    QString m_sentence;
    QList<const void*> m_fields;
};

/// Thrown by a form's check, as by a question's onAccept, to refuse what the user typed: `ask()` shows the refusal
/// until a field that it is about changes.
class RefusedInput : public Error {
public:
    explicit RefusedInput(Refusal refusal, Kind kind = Kind::Argument)
        : Error(refusal.sentence(), kind), m_refusal(std::move(refusal))
    {
    }
    RefusedInput(QString sentence, QList<const void*> fields, Kind kind = Kind::Argument)
        : RefusedInput(Refusal(std::move(sentence), std::move(fields)), kind)
    {
    }

    const Refusal& refusal() const { return m_refusal; }

private:
    Refusal m_refusal;
};

/// Runs a check of what was typed, such as a draft's validate(), whose failure is a refusal about `fields`.
template <class Check>
void checkInput(QList<const void*> fields, const Check& check)
{
    try {
        check();
    } catch (const RefusedInput&) {
        throw;
    } catch (const Error& refused) {
        throw RefusedInput(refused.message(), std::move(fields), refused.kind());
    }
}

/// As the user changes `field`, bound to `variable`: a refusal about that variable, shown on an errorLine() within the
/// same page, dialog or section, goes.
void withdrawRefusalsAbout(const QObject* field, const void* variable);

/// Empties every refusal shown on an errorLine() of a variable, in any open page, dialog or section, for which
/// `noLongerHolds` is true, as a refusal that said the session had ended once a new login has succeeded.
void withdrawRefusals(const Callback<bool(const QString&)>& noLongerHolds);

} // namespace dizur
