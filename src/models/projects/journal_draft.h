#pragma once

#include "core/text.h"
#include "models/projects/journal_draft_block.h"

#include <QList>

#include <memory>

namespace dizur {

struct DraftBlock : JournalDraftBlockData {
    int id = 0;
    /// Where a picture is placed in a text block; outside the text it means the end.
    qsizetype caret = -1;
    /// Whether an attachment is ticked.
    bool selected = false;

    bool isAttachment() const { return isImage() && !isInline; }
};

/// A segment that is being put together: a flow of texts and pictures, and attachments. It always has a block.
class JournalDraft {
public:
    /// Shared, so that a field can stay bound to its block while the blocks move.
    using Block = std::shared_ptr<DraftBlock>;
    using Blocks = QList<Block>;

    JournalDraft() { reset(); }

    const Blocks& blocks() const { return m_blocks; }
    Blocks flow() const;
    Blocks attachments() const;
    Blocks selectedAttachments() const;
    /// What is to be saved: every picture, and the texts that are not blank.
    QList<JournalDraftBlockData> content() const;
    bool hasContent() const;

    /// Empties it, and keeps `entryType` and `collapsed`.
    void reset();
    void addText() { m_blocks.append(textBlock()); }
    void addTextAfter(const Block& block);
    void attach(const QString& imagePath);
    /// A text that is the only block is emptied instead.
    void remove(const Block& block);
    void clearSelection();

    /// Makes this the text whose caret takes the pictures.
    void activate(const Block& text) { m_active = text; }
    void placeAtCaret(const Block& image);
    void placeSelectedAtCaret();
    /// Gives a block of the flow the place of `target`, and gathers the attachments at the end.
    void moveInFlow(int blockId, const Block& target);

    /// How high the editor is, at this width in a window of this height.
    int editorHeight(int width, int windowHeight) const;

    QString entryType = u"note"_s;
    bool collapsed = false;

private:
    Block textBlock(const QString& text = {});
    /// Null when there is no text block.
    Block caretBlock() const;
    /// Makes the images inline, and takes them out so that they can be put elsewhere.
    void lift(const Blocks& images);
    void replace(const Block& old, const Blocks& blocks);

    Blocks m_blocks;
    Block m_active;
    int m_nextId = 0;
};

/// The widths from which the editor's parts lie side by side.
namespace composerWidth {
constexpr int twoTiles = 460;
constexpr int imageInRow = 560;
constexpr int actionsInRow = 810;
constexpr int fourTiles = 840;
} // namespace composerWidth

} // namespace dizur
