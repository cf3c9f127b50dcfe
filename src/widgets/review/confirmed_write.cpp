/*
 * Runs a write through question, sending and outcome, and shows the last two in status().
 */
#include "widgets/review/confirmed_write.h"

#include "widgets/kit/kit.h"

namespace dizur {

Task<> ConfirmedWrite::run(Surface& screen, Request request)
{
    if (!isOpen())
        co_return;
    const auto busy = m_busy.hold();
    // Returning here leaves m_sent false, so the write is open again once `busy` is released.
    if (!co_await ask(screen, std::move(request.question)) || !screen.isShown())
        co_return;
    // Set before sending, so that a failed attempt also closes the write for good.
    m_sent = true;
    try {
        m_receipt = co_await request.send();
    } catch (const Error& error) {
        m_failure = request.showsCause ? request.unknownOutcome + u'\n' + error.message() : request.unknownOutcome;
    }
}

View ConfirmedWrite::status() const
{
    return column()
        .visibleWhen(&m_sent)
        .revealedWhen([this] { return !isBusy(); })
        .of({
            progressBar().visibleWhen(m_busy),
            banner(Tone::PrimaryContainer, Icon::CheckCircleOutline, &m_receipt),
            banner(Tone::ErrorContainer, Icon::ErrorOutline, &m_failure),
        });
}

} // namespace dizur
