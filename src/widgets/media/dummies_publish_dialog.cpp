/*
 * Asks for a title, a category, a comment and a set of pictures, and gives them back as one draft.
 * The controls edit m_draft directly; publish() makes a trimmed copy of it, sends that if a sender
 * was given, and finishes the dialog with the same copy. While m_sending is held the form is
 * disabled and the dialog will not close, so the draft stays put during the transfer. A failure
 * lands in m_error, and the dialog remains for another press.
 */
#include "widgets/media/dummies_publish_dialog.h"

#include "core/numbers.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

class DummiesPublishDialog : public DialogOf<DummiesPublishDraft> {
public:
    DummiesPublishDialog(
        const QList<DummiesPublishCandidate>& candidates, DummiesPublishDraft draft, DummiesPublish send)
        : m_draft(std::move(draft)), m_offered(m_draft.imageIds), m_publish(std::move(send))
    {
        Views tiles;
        for (const DummiesPublishCandidate& candidate : candidates)
            tiles.push_back(tile(candidate));

        setSize(908);
        setDismissible(false, true);
        setTitle(u"Publicera till dummies"_s);
        setContent(column().gap(12).disabledWhen(m_sending).of({
            text(
                u"Materialet hamnar under Användarupplevelser. Välj rätt kategori nu – finare sortering kan vi bygga när samlingen blivit större."_s),
            textField(u"Rubrik / vad visar objektet?"_s, m_draft.title),
            dropdown(u"Kategori"_s, m_draft.category, textOptions(dummiesCategories())),
            textArea(u"Anteckning om bilden / vad ska man titta efter?"_s, m_draft.comment, 3, 7),
            row({
                text(u"Bilder av samma objekt"_s).bold().grow(),
                text([this] { return intText(m_draft.imageIds.size()) + u" valda"_s; }),
            }),
            scrollableRow(row(tiles)),
            errorLine(&m_error).revealedWhen([this] { return !m_error.isEmpty(); }),
        }));
        setActions({
            view(cancelButton()).disabledWhen(m_sending),
            filledButton(u"Publicera"_s, Icon::MenuBook, [this] { return publish(); }).busyWhile(m_sending),
        });
    }

    /// The pictures chosen count as much as a title typed.
    bool hasUnsavedInput() const override { return m_draft.imageIds != m_offered || Dialog::hasUnsavedInput(); }

protected:
    /// Not while it publishes.
    Task<bool> mayClose() override { return ready(!m_sending); }

private:
    View tile(const DummiesPublishCandidate& candidate)
    {
        // The id is copied, because the candidate belongs to the constructor's argument and the
        // tile outlives it.
        const auto isSelected = [this, id = candidate.id] { return m_draft.imageIds.contains(id); };
        // Holds what depends on the selection, so that a tap rebuilds the frame and the mark but
        // not the panel that takes the tap.
        const auto framed = [candidate](bool selected) {
            const View mark = panel(icon(selected ? Icon::CheckBox : Icon::CheckBoxOutlineBlank).color(Tone::Primary))
                                  .background(Tone::Surface)
                                  .radius(6);
            const View content = column().gap(4).of({
                stack({picture(candidate.thumbnail).cover().sized(138, 112),
                    padded(4, mark).align(Qt::AlignRight | Qt::AlignTop)}),
                caption(candidate.caption).lines(1),
            });
            return panel(content)
                .border(selected ? Tone::Primary : Tone::Outline, selected ? 2 : 1)
                .radius(12)
                .padding(6);
        };
        return panel(rebuildOn(isSelected, framed))
            .radius(12)
            .sized(150, 148)
            .named(candidate.caption)
            .onTap([this, id = candidate.id] { toggle(id); });
    }

    /// Every tap on a tile clears the error line, whatever it said.
    void toggle(const QString& id)
    {
        m_error.clear();
        // The last picture cannot be taken away. With A and B chosen, a tap on A leaves B, and a
        // tap on B then changes nothing but the error line.
        if (!m_draft.imageIds.contains(id))
            m_draft.imageIds.append(id);
        else if (m_draft.imageIds.size() > 1)
            m_draft.imageIds.removeOne(id);
    }

    Task<> publish()
    {
        // A second press during the transfer would send the material twice.
        if (m_sending)
            co_return;
        if (isBlank(m_draft.title)) {
            m_error = Refusal(u"Skriv en rubrik."_s, {&m_draft.title});
            co_return;
        }
        // Trimmed in a copy, so the fields keep the text as it was typed if sending fails.
        const DummiesPublishDraft choice{
            trim(m_draft.title), m_draft.category, trim(m_draft.comment), m_draft.imageIds};
        const auto sending = m_sending.hold();
        // Without a sender, ready() takes its place, and the dialog finishes as if the sending had
        // succeeded.
        co_await finishOnceStored(m_publish ? m_publish(choice) : ready(), &m_error, choice);
    }

    // Must stay above m_offered, which is initialised from it.
    DummiesPublishDraft m_draft;
    const QStringList m_offered; ///< the pictures chosen when it opened
    DummiesPublish m_publish;
    Refusal m_error;
    BusyFlag m_sending;
};

} // namespace

Task<std::optional<DummiesPublishDraft>> showDummiesPublishDialog(Surface& opener,
    QList<DummiesPublishCandidate> candidates, QString defaultTitle, QString preselectedImageId, DummiesPublish publish)
{
    if (candidates.isEmpty())
        return ready<std::optional<DummiesPublishDraft>>(std::nullopt);
    // The preselected id counts as chosen from the start, whether or not a tile bears it, so it
    // must be one of the candidates' ids.
    const DummiesPublishDraft draft{
        .title = defaultTitle, .category = u"Felaktiga komponenter"_s, .imageIds = {preselectedImageId}};
    return opener.open<DummiesPublishDialog>(candidates, draft, std::move(publish));
}

} // namespace dizur
