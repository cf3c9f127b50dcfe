/*
 * Settles how a write ended, and sends pictures one by one on top of that. Both senders give one
 * shared loop their own lead sentence. The loop guards each picture through once(), so settle()
 * has already added its warning and run the reload when the loop rewords the failure.
 */
#include "widgets/kit/unclear_write.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/numbers.h"
#include "core/text.h"

namespace dizur {

Task<> UnclearWrite::settle(std::optional<Error> failure, Reload reload)
{
    if (!failure) {
        m_unclear = false;
        co_return;
    }
    if (!failure->isOutcomeUnknown())
        throw *failure;
    Error told(joinSentences(failure->message(), m_consequence), failure->kind());
    told.setOutcomeUnknown();
    // Set before the reload, which may suspend, so that isUnclear() already holds meanwhile.
    m_unclear = true;
    // A failure of the reload itself is dropped here, so the write's own is still thrown.
    if (reload)
        co_await failureOf(reload());
    throw told;
}

namespace {

/// The first failure stops the rest. `lead` says what was stored, given how many of the pictures were.
Task<> sendEach(QStringList pictures, std::function<Task<>(const QString& picture)> send, Reload reload,
    std::function<QString(qsizetype stored)> lead)
{
    for (qsizetype index = 0; index < pictures.size(); ++index) {
        const QString picture = pictures[index];
        const std::optional<Error> failure =
            co_await failureOf(UnclearWrite::once([&] { return send(picture); }, reload));
        if (!failure)
            continue;
        // Every earlier picture succeeded, so index is also the number stored: when the third of
        // five fails, lead(2) is asked and the last two are listed as unsent.
        QString told = joinSentences(lead(index), baseName(picture) + u": "_s + failure->message());
        if (const QStringList unsent = mapped(pictures.mid(index + 1), baseName); !unsent.isEmpty())
            told = joinSentences(told, u"Skickades inte: "_s + unsent.join(u", "_s));
        throw failure->rephrased(sentence(told));
    }
}

} // namespace

Task<> sendPicturesOf(
    QString record, QStringList pictures, std::function<Task<>(const QString& picture)> send, Reload reload)
{
    const QString lead =
        record + (pictures.size() == 1 ? u" sparades, men inte bilden."_s : u" sparades, men inte alla bilder."_s);
    return sendEach(std::move(pictures), std::move(send), std::move(reload), [lead](qsizetype) { return lead; });
}

Task<> sendPictures(QStringList pictures, std::function<Task<>(const QString& picture)> send, Reload reload)
{
    // Counted before the list is moved into sendEach().
    const qsizetype all = pictures.size();
    const auto lead = [all](qsizetype stored) {
        return stored == 0 ? QString() : intText(stored) + u" av "_s + intText(all) + u" bilder sparades."_s;
    };
    return sendEach(std::move(pictures), std::move(send), std::move(reload), lead);
}

} // namespace dizur
