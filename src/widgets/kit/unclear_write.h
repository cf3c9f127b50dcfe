#pragma once

#include "core/task_owner.h"
#include "widgets/kit/refusal.h"

#include <functional>

namespace dizur {

/// Reads again what a screen shows, never failing.
using Reload = std::function<Task<>()>;

/// One form's write, guarded against a lost answer. A write whose outcome is unknown (Error::isOutcomeUnknown(): a
/// broken connection, a cut answer, a time-out, a 5xx, each to the write itself) may have been stored all the same, so
/// a second press on the same form would store it twice. Then `reload` runs, for the screen to show what is stored, and
/// the failure comes back with a sentence saying that the change may already be stored: the form shows it and keeps
/// what was typed, so that pressing again sends the same form, with whatever id it carries. A clear refusal comes back
/// as it was. A screen that never reads again on its own passes no `reload`, and only says it.
///
/// Keep one for as long as the form lives, and send what the form holds through it:
///
///     co_await m_saving.attempt([this] { return api.createTool(m_draft); }, [this] { return load(); });
class UnclearWrite {
public:
    /// What may already have happened, by the kind of write.
    static inline const QString stored = u"Det kan redan vara sparat – kontrollera innan du sparar igen."_s;
    static inline const QString changed = u"Ändringen kan redan vara sparad – kontrollera innan du försöker igen."_s;
    static inline const QString deleted = u"Det kan redan vara borttaget – kontrollera innan du försöker igen."_s;
    static inline const QString moved = u"Flytten kan redan vara gjord – kontrollera innan du försöker igen."_s;
    static inline const QString asked =
        u"Frågan kan redan vara besvarad – kontrollera AI-dialogen innan du frågar igen."_s;
    static inline const QString analysed =
        u"Analysen kan redan vara gjord och debiterad – en ny start skickar samma körning, så att servern kan känna igen "
        "den."_s;

    explicit UnclearWrite(QString consequence = stored) : m_consequence(std::move(consequence)) {}

    /// Sends the form's write.
    template <class Write>
    auto attempt(Write write, Reload reload) -> decltype(write())
    {
        return guarded<typename decltype(write())::Value>(std::move(write), std::move(reload));
    }

    /// For a write that needs no guard of its own, such as an upload, a decision, an edit or a removal: says and
    /// reloads as attempt() does, with `consequence` for what may already have happened.
    template <class Write>
    static auto once(Write write, Reload reload, QString consequence = stored) -> decltype(write())
    {
        return alone<typename decltype(write())::Value>(std::move(write), std::move(reload), std::move(consequence));
    }

    /// As once(), for a write already under way.
    template <class T>
    static Task<T> after(Task<T> write, Reload reload, QString consequence = stored)
    {
        co_return co_await once([&write] { return std::move(write); }, std::move(reload), std::move(consequence));
    }

    /// Whether the last attempt ended with its outcome unknown.
    bool isUnclear() const { return m_unclear; }

private:
    template <class T>
    static Task<T> alone(std::function<Task<T>()> write, Reload reload, QString consequence)
    {
        UnclearWrite guard(std::move(consequence));
        co_return co_await guard.guarded<T>(std::move(write), std::move(reload));
    }

    template <class T>
    Task<T> guarded(std::function<Task<T>()> write, Reload reload)
    {
        std::optional<Error> failure;
        if constexpr (std::is_void_v<T>) {
            try {
                co_await write();
            } catch (const RefusedInput&) {
                throw; // refused before anything was sent, and still about its fields
            } catch (const std::exception&) {
                failure = Error::current();
            }
            co_await settle(std::move(failure), std::move(reload));
        } else {
            std::optional<T> result;
            try {
                result = co_await write();
            } catch (const RefusedInput&) {
                throw;
            } catch (const std::exception&) {
                failure = Error::current();
            }
            co_await settle(std::move(failure), std::move(reload));
            co_return std::move(*result);
        }
    }

    /// Throws the failure, told as unknown where it is.
    Task<> settle(std::optional<Error> failure, Reload reload);

    QString m_consequence;
    bool m_unclear = false;
};

/// Sends the pictures of a record that is already stored, one after the other, each as UnclearWrite::once() does. The
/// first that fails stops the rest; its failure then says that `record` ("Komponenten") was stored, which picture
/// failed and why, and which were not sent, keeping its kind and whether its outcome is unknown.
Task<> sendPicturesOf(
    QString record, QStringList pictures, std::function<Task<>(const QString& picture)> send, Reload reload);

/// As sendPicturesOf(), for pictures that are stored each on their own: the failure says how many of them were stored
/// before it ("2 av 5 bilder sparades."), which failed and why, and which were not sent.
Task<> sendPictures(QStringList pictures, std::function<Task<>(const QString& picture)> send, Reload reload);

} // namespace dizur
