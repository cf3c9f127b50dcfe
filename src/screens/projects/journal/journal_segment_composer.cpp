/*
 * Builds the card in which a journal segment is written: a header that folds it, an editor with
 * text and picture blocks, and a bar of actions. The blocks, their order, the entry type and the
 * folded state live in the JournalDraft, which the views read and the buttons change. Pictures and
 * saving go through the Host's callbacks, and pictures that come back are attached to the draft.
 * The draft is emptied only after the host has confirmed the save.
 */
#include "screens/projects/journal/journal_segment_composer.h"

#include "screens/projects/journal/draft_attachments.h"
#include "screens/projects/project_views.h"
#include "widgets/kit/drag_drop.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

constexpr auto draggedBlock = "draft_block";

/// As high as the draft asks for; what does not fit scrolls.
class DraftArea : public Box {
public:
    DraftArea(const JournalDraft& draft, const View& editor) : m_draft(draft)
    {
        // The draft's wish for height can change while the width stays the same, for instance when
        // a block is added. The binding watches the measured height and asks for a new layout when
        // it changes.
        add(scrollable(editor).padding({0, 0, 12, 0}).widget());
        bind(Value<int>([this] { return measureHeight(width()); }), [this](int) { relayout(this); });
    }

protected:
    // The window's height goes in beside the width, so the draft can weigh its own need against
    // the room there is.
    int measureHeight(int width) const override { return m_draft.editorHeight(width, window()->height()); }
    bool childrenFillHeight() const override { return false; }

private:
    const JournalDraft& m_draft;
};

// The payload carries only the block's id under the key that flowCard looks for; the block itself
// is found again by the draft at the drop.
View dragHandle(const DraftBlock& block)
{
    return draggable(icon(Icon::DragIndicator).tooltip(u"Dra blocket"_s), Json::object({{draggedBlock, block.id}}),
        block.isImage() ? u"Bildblock"_s : u"Textstycke"_s);
}

} // namespace

// The host must be in place before the body is built, since the views made there read its busy
// condition.
JournalSegmentComposer::JournalSegmentComposer(JournalDraft& draft, Host host) : m_draft(draft), m_host(std::move(host))
{
    // Folding hides the editor and the actions, while the header stays outside so that the card
    // can be opened again.
    const View content = column({make<DraftArea>(m_draft, editor()), actionBar()})
                             .padding({16, 0, 4, 12})
                             .hiddenWhen(&m_draft.collapsed);
    setBody(card(column({header(), content}).gap(0)).padding(0));
}

View JournalSegmentComposer::header()
{
    const auto toggle = [this] { m_draft.collapsed = !m_draft.collapsed; };
    const auto arrow = [this] { return m_draft.collapsed ? Icon::ExpandMore : Icon::ExpandLess; };
    const auto toggleName = [this] { return m_draft.collapsed ? u"Expandera"_s : u"Minimera"_s; };
    const View line = row({
        title([this] { return m_draft.collapsed ? u"+ Nytt arbetssegment"_s : u"Nytt arbetssegment"_s; }).grow(),
        chip(u"Utkast finns"_s).visibleWhen([this] { return m_draft.collapsed && m_draft.hasContent(); }),
        iconButton(arrow, toggleName, toggle).dense(),
    });
    // The whole header line reacts to a tap, not just the arrow, and both run the same toggle.
    return panel(line).radius(12).padding({16, 8, 12, 8}).onTap(toggle);
}

View JournalSegmentComposer::editor()
{
    return column({
        row({caption(u"Bilagor som standard"_s).grow(), journalTypeChoice(m_draft.entryType).width(160)}),
        forEach([this] { return m_draft.flow(); }, [this](const Block& block) { return flowCard(block); }),
        draftAttachments(*this, m_draft, m_host.busy),
    });
}

View JournalSegmentComposer::actionBar()
{
    const View sources = wrap().gap(4).grow().of({
        textButton(u"Textstycke"_s, Icon::Notes, [this] { m_draft.addText(); }),
        textButton(u"Öppna kamera"_s, Icon::PhotoCamera, [this] { return capture(); }),
        textButton(u"Bildfil / galleri"_s, Icon::Image, [this] { return pick(); }),
        textButton(u"Klistra in bild"_s, Icon::ContentPaste, [this] { return paste(); }),
    });
    const View saveButton = filledButton(u"Spara arbetssegment"_s, Icon::Save, [this] { return save(); }).fill();
    return row({sources, saveButton})
        .stackBelow(composerWidth::actionsInRow)
        .padding({0, 0, 12, 0})
        .disabledWhen(m_host.busy);
}

View JournalSegmentComposer::flowCard(const Block& block)
{
    // Gives a builder for one of the two layouts, and responsive() picks between them by width.
    // The block is captured by value, as the builders run after this call has returned.
    const auto image = [this, block](bool inRow) -> Builder { return [=, this] { return inlineImage(block, inRow); }; };
    const View content =
        block->isImage() ? responsive(composerWidth::imageInRow, image(true), image(false)) : textBlock(block);
    // Only drags with a block id are taken, and a block is refused on its own card. With block 7
    // in hand, card 7 declines, while card 9 calls moveInFlow with 7 and its own block.
    return dropTarget(
        panel(content).background(Tone::SurfaceLow).radius(10).padding(8),
        [id = block->id](const Json& payload) { return payload.has(draggedBlock) && payload[draggedBlock] != id; },
        [this, block](const Json& payload) { m_draft.moveInFlow(int(payload[draggedBlock].asInt()), block); });
}

// Focus and typing both make this the draft's active block, and the caret is kept in the block, so
// the draft knows where the user was last writing.
View JournalSegmentComposer::textBlock(const Block& block)
{
    const auto activate = [this, block] { m_draft.activate(block); };
    const View field = textArea(u"Textstycke"_s, block->text, 2, 6)
                           .hint(u"Klistra in byggbeskrivning eller skriv vad du gjort, mätt och sett…"_s)
                           .caretIn(block->caret)
                           .onFocus(activate)
                           .onChange(activate);
    return row({dragHandle(*block), field, removeButton(block)});
}

View JournalSegmentComposer::inlineImage(const Block& block, bool inRow)
{
    const PictureView photo = picture(PictureSource::file(block->imagePath)).cover();
    // Turning the picture into an attachment only clears isInline. The block stays in the draft
    // and is still saved, but it no longer has a place between the texts.
    const View buttons = wrap({
        outlinedButton(u"Gör till bilaga"_s, Icon::AttachFile, [block] { block->isInline = false; }).dense(),
        outlinedButton(u"Lägg text efter bilden"_s, Icon::Notes, [this, block] { m_draft.addTextAfter(block); })
            .dense(),
    });
    const FlowView texts = column(
        {text(u"Bild i textflödet"_s).bold(), caption(u"Bilden kommer att visas mellan textstyckena."_s), buttons});
    if (inRow)
        return row({dragHandle(*block), photo.sized(150, 100), texts.grow(), removeButton(block)}).gap(12);
    return column(
        {row({dragHandle(*block), text(u"Bildblock"_s).grow(), removeButton(block)}), photo.height(180), texts});
}

View JournalSegmentComposer::removeButton(const Block& block)
{
    return iconButton(Icon::Close, u"Ta bort block"_s, [this, block] { m_draft.remove(block); })
        .dense()
        .disabledWhen(m_host.busy);
}

// An empty list attaches nothing, so leaving the camera without a picture needs no special case.
Task<> JournalSegmentComposer::capture()
{
    for (const QString& path : co_await m_host.onCapture())
        m_draft.attach(path);
}

// Picking no file is the user's own choice and passes without a message, unlike a paste that finds
// no picture.
Task<> JournalSegmentComposer::pick()
{
    if (const std::optional<QString> path = co_await m_host.onPickImage())
        m_draft.attach(*path);
}

Task<> JournalSegmentComposer::paste()
{
    if (const std::optional<QString> path = co_await m_host.onPasteImage())
        m_draft.attach(*path);
    else
        showMessage(u"Det finns ingen bild i Windows urklipp."_s);
}

Task<> JournalSegmentComposer::save()
{
    // A draft without content does not reach the host. If the host answers false, the draft is
    // left as it is, ready for another try.
    if (!m_draft.hasContent())
        co_return showMessage(u"Skriv text eller lägg till minst en bild."_s);
    // Also when this card has left the screen meanwhile: the draft would otherwise be saved a second time.
    if (co_await m_host.onSave(m_draft.entryType, m_draft.content()))
        m_draft.reset();
}

} // namespace dizur
