/*
 * Shows the pictures attached to a journal draft as tiles, four, two or one to a row depending on
 * the width, under a header that counts them and the ticked ones. The draft holds all the state:
 * the grid reads it through lambdas and changes it by calling the draft's methods. The tiles are
 * built anew when the list of attachments changes. The busy condition is passed along as a
 * function, so that each place can ask for its present value.
 */
#include "screens/projects/journal/draft_attachments.h"

#include "core/numbers.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/zoom_view.h"

namespace dizur {
namespace {

using Block = JournalDraft::Block;

class DraftImageDialog : public Dialog {
public:
    explicit DraftImageDialog(const QString& path)
    {
        const View closeButton = tonalIconButton(Icon::Close, u"Stäng bild"_s, [this] { close(); });
        setSize(920, 700);
        setBody(stack({
            zoomablePicture(PictureSource::file(path), 1, 8, PictureFailure::whole(u"Bilden kan inte öppnas."_s)),
            padded(12, closeButton).align(Qt::AlignTop | Qt::AlignRight),
        }));
    }
};

// The opener and the draft must outlive the confirmation dialog, as both are used or held across
// the wait.
Task<> removeSelected(Surface& opener, JournalDraft* draft, Condition busy)
{
    // A list taken once, before the question. The number in the message and the blocks removed
    // thus agree, even if ticks change meanwhile, and the loop below does not walk a list that
    // remove is changing.
    const JournalDraft::Blocks selected = draft->selectedAttachments();
    const QString message = intText(selected.size())
        + u" bildbilagor tas bort från det osparade arbetssegmentet. Originalbilder i projektet påverkas inte."_s;
    const bool agreed =
        co_await confirmDestructive(opener, u"Ta bort bildbilagor från utkastet?"_s, message, u"Ta bort markerade"_s);
    // Asked again after the wait, since the draft may have become busy while the dialog was open.
    if (!agreed || busy())
        co_return;
    for (const Block& block : selected)
        draft->remove(block);
}

// Keeps references to the opener and the draft, so it must not outlive either of them.
class AttachmentGrid : public Box {
public:
    AttachmentGrid(Surface& opener, JournalDraft& draft, Condition busy)
        : m_opener(opener), m_draft(draft), m_busy(std::move(busy))
    {
        // A second choice of width inside the first: below the limit for four tiles, this one
        // decides between two and one.
        const Builder fewer = [this] { return responsive(composerWidth::twoTiles, tiles(2), tiles(1)); };
        add(column({header(), responsive(composerWidth::fourTiles, tiles(4), fewer)}).widget());
    }

private:
    View header()
    {
        const Condition anySelected = [this] { return !m_draft.selectedAttachments().isEmpty(); };
        const auto selected = [this] { return u"%1 markerade"_s.arg(m_draft.selectedAttachments().size()); };
        return row().minHeight(32).of({
            text([this] { return u"Bildbilagor (%1)"_s.arg(m_draft.attachments().size()); }).bold().grow(),
            caption(selected).visibleWhen(anySelected),
            textButton(u"Avmarkera alla"_s, [this] { m_draft.clearSelection(); })
                .dense()
                .visibleWhen(anySelected)
                .disabledWhen(m_busy),
        });
    }

    // Gives a builder and not a finished view, because the width decides which of the three
    // layouts is used.
    Builder tiles(int perRow)
    {
        return [this, perRow] {
            return rebuildOn([this] { return m_draft.attachments(); },
                [this, perRow](const JournalDraft::Blocks& blocks) { return tileRows(blocks, perRow); });
        };
    }

    // Cuts the list into rows. Six blocks at four per row give rows starting at 0 and 4; an empty
    // list gives no rows.
    View tileRows(const JournalDraft::Blocks& blocks, int perRow)
    {
        Views rows;
        for (qsizetype first = 0; first < blocks.size(); first += perRow) {
            Views cells;
            // The last row is filled up with empty cells that grow like the others, so that its
            // tiles keep the same width as those above. With six blocks at four per row, the
            // second row gets two tiles and two empty cells.
            for (qsizetype i = first; i < first + perRow; ++i)
                cells.push_back(view(i < blocks.size() ? tile(blocks[i]) : View()).grow());
            rows.push_back(row(cells));
        }
        return column(rows);
    }

    // The handlers hold their own copy of block, because the parameter is a reference that may be
    // gone when the user taps.
    View tile(const Block& block)
    {
        const View photo = panel(picture(PictureSource::file(block->imagePath)).cover().height(95))
                               .radius(8)
                               .named(u"Visa bild"_s)
                               .onTap([this, block] { return showImage(block); });
        // The check mark is given the block's own selected field, so the tick belongs to the draft
        // and not to the tile, which may be rebuilt.
        const View tick = panel(checkMark(u"Markera bildbilaga"_s, block->selected).disabledWhen(m_busy))
                              .background(Tone::Surface)
                              .radius(8);
        const View actions =
            menuButton(Icon::MoreVert, u"Bildåtgärder"_s, [this, block] { return menu(block); }).dense();
        const View content = column().gap(4).of({
            stack({photo, padded(4, tick).align(Qt::AlignTop | Qt::AlignLeft)}),
            row({caption(u"Bilaga"_s).grow(), actions}),
        });
        return panel(content).background(Tone::SurfaceLow).radius(10).padding(8);
    }

    QList<MenuItem> menu(const Block& block)
    {
        JournalDraft& draft = m_draft;
        // Read when the menu is built, so the items keep this value for as long as that menu is
        // open. removeSelected asks again for itself.
        const bool idle = !m_busy();
        QList<MenuItem> items{
            {u"Visa bild"_s, [this, block] { return showImage(block); }},
            {u"Placera vid markör"_s, [&draft, block] { draft.placeAtCaret(block); }},
            {u"Lägg text efter"_s, [&draft, block] { draft.addTextAfter(block); }},
            {u"Ta bort bilaga"_s, [&draft, block] { draft.remove(block); }, Icon::None, idle},
        };
        // The group for ticked pictures is left out when the count is zero. The count is also what
        // the labels show, as in "För markerade (3): ".
        if (const qsizetype count = draft.selectedAttachments().size()) {
            const QString those = u"För markerade (%1): "_s.arg(count);
            items += QList<MenuItem>{
                {those + u"Gör till bilagor"_s, [&draft] { draft.clearSelection(); }, Icon::None, idle, false, true},
                {those + u"Placera vid markör"_s, [&draft] { draft.placeSelectedAtCaret(); }, Icon::None, idle},
                {those + u"Ta bort…"_s, [this] { return removeSelected(m_opener, &m_draft, m_busy); }, Icon::None,
                    idle},
            };
        }
        return items;
    }

    Task<> showImage(const Block& block) { return m_opener.open<DraftImageDialog>(block->imagePath); }

    Surface& m_opener;
    JournalDraft& m_draft;
    Condition m_busy;
};

} // namespace

View draftAttachments(Surface& opener, JournalDraft& draft, Condition busy)
{
    // The grid is made even for a draft without attachments and merely hidden, so it can appear as
    // soon as the first one is added.
    const auto isEmpty = [&draft] { return draft.attachments().isEmpty(); };
    return make<AttachmentGrid>(opener, draft, std::move(busy)).hiddenWhen(isEmpty);
}

} // namespace dizur
