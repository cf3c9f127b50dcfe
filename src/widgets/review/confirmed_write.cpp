#include "widgets/review/confirmed_write.h"

#include "widgets/kit/kit.h"

namespace dizur {
namespace {

View outcome(Tone ground, Icon glyph, const QString* message)
{
    return panel(row({icon(glyph), text(message).selectable().grow()}).gap(12))
        .background(ground)
        .radius(10)
        .padding(14)
        .hiddenWhen([message] { return message->isEmpty(); });
}

} // namespace

Task<> ConfirmedWrite::run(Surface& screen, Request request)
{
    if (!isOpen())
        co_return;
    const auto busy = m_busy.hold();
    if (!co_await ask(screen, std::move(request.question)) || !screen.isShown())
        co_return;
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
            outcome(Tone::SecondaryContainer, Icon::CheckCircleOutline, &m_receipt),
            outcome(Tone::ErrorContainer, Icon::ErrorOutline, &m_failure),
        });
}

} // namespace dizur
