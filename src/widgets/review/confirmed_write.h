#pragma once

#include "widgets/kit/dialog.h"

namespace dizur {

/// A write that a screen sends at most once, after a question. It ends in a receipt or in an unknown outcome: the
/// server may have acted on a request that failed, so there is no second try.
class ConfirmedWrite {
public:
    struct Request {
        Question question;
        /// Sends, checks the answer, and gives the receipt to show.
        Callback<Task<QString>()> send;
        /// Shown when `send` fails.
        QString unknownOutcome;
        /// Whether the failure's own message follows on a line of its own.
        bool showsCause = false;
    };

    /// Does nothing unless isOpen(). A declined question leaves it open.
    Task<> run(Surface& screen, Request request);

    bool isOpen() const { return !m_busy && !m_sent; }
    /// From the question until the answer.
    bool isBusy() const { return bool(m_busy); }
    bool isSending() const { return m_busy && m_sent; }
    bool wasSent() const { return m_sent; }

    /// A progress bar while it is sent, and then the outcome.
    View status() const;

private:
    BusyFlag m_busy;
    bool m_sent = false;
    QString m_receipt;
    QString m_failure;
};

} // namespace dizur
