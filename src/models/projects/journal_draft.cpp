/*
 * Keeps all blocks of a segment in one list, where pictures that are not inline are the
 * attachments and the rest is the flow. Placing a picture takes it out of the list, splits a text
 * block at its caret and puts the pieces back around the picture. The active block may have left
 * the list since it was chosen, so caretBlock() looks for it before using it. The constructor,
 * reset() and remove() see to it that a block remains.
 */
#include "models/projects/journal_draft.h"

#include "core/lists.h"

namespace dizur {
namespace {

std::pair<QString, QString> splitAtCaret(const DraftBlock& block)
{
    // A caret of 3 in "abcdef" gives "abc" and "def"; a caret of -1 or 9 gives the whole text and
    // an empty one.
    const qsizetype at = block.caret < 0 || block.caret > block.text.size() ? block.text.size() : block.caret;
    return {block.text.left(at), block.text.mid(at)};
}

QString trimStart(const QString& text)
{
    return text.mid(std::ranges::find_if(text, [](QChar unit) { return !isBlank(unit); }) - text.begin());
}

int dividedUp(qsizetype count, int by)
{
    // Rounds up: 73 characters at 72 to a row take 2 rows, and a count of 0 takes none.
    return int((count + by - 1) / by);
}

int textCardHeight(QStringView text)
{
    int rows = 0;
    // An empty line still takes up a row, hence the lower limit of 1. Up to two rows give a height
    // of 100, and twelve or more give 300.
    for (const QStringView line : text.tokenize(u'\n'))
        rows += std::max(1, dividedUp(line.size(), 72));
    return 100 + 20 * std::clamp(rows - 2, 0, 10);
}

} // namespace

JournalDraft::Blocks JournalDraft::flow() const
{
    return filtered(m_blocks, std::not_fn(&DraftBlock::isAttachment));
}

JournalDraft::Blocks JournalDraft::attachments() const
{
    return filtered(m_blocks, &DraftBlock::isAttachment);
}

JournalDraft::Blocks JournalDraft::selectedAttachments() const
{
    return filtered(attachments(), &DraftBlock::selected);
}

QList<JournalDraftBlockData> JournalDraft::content() const
{
    QList<JournalDraftBlockData> content;
    for (const Block& block : m_blocks) {
        if (block->isImage() || !isBlank(block->text))
            content.append({trim(block->text), block->imagePath, block->isInline});
    }
    return content;
}

bool JournalDraft::hasContent() const
{
    return std::ranges::any_of(m_blocks, [](const Block& block) { return block->isImage() || !isBlank(block->text); });
}

void JournalDraft::reset()
{
    // The id counter runs on, so the new block does not share an id with one from before the
    // reset.
    m_active = textBlock();
    m_blocks = {m_active};
}

void JournalDraft::addTextAfter(const Block& block)
{
    if (m_blocks.contains(block))
        replace(block, {block, textBlock()});
}

void JournalDraft::attach(const QString& imagePath)
{
    m_blocks.append(textBlock());
    m_blocks.last()->imagePath = imagePath;
}

void JournalDraft::remove(const Block& block)
{
    // The text is cleared in place, so a field bound to this block keeps its block.
    if (m_blocks == Blocks{block} && !block->isImage())
        return block->text.clear();
    m_blocks.removeOne(block);
    if (m_blocks.isEmpty())
        reset();
}

void JournalDraft::clearSelection()
{
    for (const Block& block : std::as_const(m_blocks))
        block->selected = false;
}

void JournalDraft::placeAtCaret(const Block& image)
{
    if (!image->isImage() || !m_blocks.contains(image))
        return;
    // The picture is taken out first. If it was the only block, no text is left to hold a caret,
    // and an empty one is made.
    lift({image});
    if (!caretBlock())
        m_blocks.prepend(textBlock());

    const Block text = caretBlock();
    const auto [before, after] = splitAtCaret(*text);
    Blocks blocks{image};
    // Blank halves are dropped, but a text is always left: "ab" and "cd" around the caret give ab,
    // picture, cd, while an empty text gives an empty text and then the picture. The assignment
    // below comes last, so a text before the picture becomes the active one.
    if (!isBlank(after))
        blocks.append(m_active = textBlock(trimStart(after)));
    if (!isBlank(before) || isBlank(after))
        blocks.prepend(m_active = textBlock(trimEnd(before)));
    replace(text, blocks);
}

void JournalDraft::placeSelectedAtCaret()
{
    const Blocks images = selectedAttachments();
    const Block text = caretBlock();
    if (images.isEmpty() || !text)
        return;
    lift(images);
    const auto [before, after] = splitAtCaret(*text);
    // Unlike in placeAtCaret(), both halves are kept as they are, even when blank, and the one
    // after the pictures becomes active.
    m_active = textBlock(after);
    replace(text, Blocks{textBlock(before)} << images << m_active);
}

void JournalDraft::moveInFlow(int blockId, const Block& target)
{
    Blocks order = flow();
    const qsizetype from = mapped(order, &DraftBlock::id).indexOf(blockId);
    const qsizetype to = order.indexOf(target);
    // A target that is an attachment is not in the flow, so the move is dropped.
    if (from < 0 || to < 0 || from == to)
        return;
    // The block takes the target's index: in A B C, moving A to C gives B C A, and moving C to A
    // gives C A B.
    order.move(from, to);
    m_blocks = order + attachments();
}

int JournalDraft::editorHeight(int width, int windowHeight) const
{
    using namespace composerWidth;
    constexpr int lowest = 130;
    // The smallest result is 260 - 112 = 148. It must stay above the lowest height, since
    // std::clamp needs its limits in order.
    const int highest = std::clamp(windowHeight * 53 / 100, 260, 490) - (width >= actionsInRow ? 70 : 112);

    int estimate = 67;
    for (const Block& block : flow())
        estimate += !block->isImage() ? textCardHeight(block->text) : width >= imageInRow ? 170 : 245;
    if (const qsizetype count = attachments().size())
        estimate += dividedUp(count, width >= fourTiles ? 4 : width >= twoTiles ? 2 : 1) * 161 + 43;
    return std::clamp(estimate, lowest, highest);
}

JournalDraft::Block JournalDraft::textBlock(const QString& text)
{
    return std::make_shared<DraftBlock>(DraftBlock{{text}, m_nextId++});
}

JournalDraft::Block JournalDraft::caretBlock() const
{
    // Falls back to the first text when the active block has been removed or replaced.
    if (m_blocks.contains(m_active))
        return m_active;
    return firstWhere(m_blocks, [](const Block& block) { return !block->isImage(); }).value_or(nullptr);
}

void JournalDraft::lift(const Blocks& images)
{
    for (const Block& image : images) {
        image->isInline = true;
        image->selected = false;
        m_blocks.removeOne(image);
    }
}

void JournalDraft::replace(const Block& old, const Blocks& blocks)
{
    // The old block must be in the list: otherwise the index is -1, which first() does not accept.
    const qsizetype at = m_blocks.indexOf(old);
    m_blocks = m_blocks.first(at) + blocks + m_blocks.sliced(at + 1);
}

} // namespace dizur
