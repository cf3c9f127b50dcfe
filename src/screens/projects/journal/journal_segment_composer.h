#pragma once

#include "models/projects/journal_draft.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// The card in which a new segment is put together. The draft is its host's, and outlives it.
class JournalSegmentComposer : public Section {
public:
    using ImageSource = Callback<Task<std::optional<QString>>()>;

    struct Host {
        Condition busy;
        Callback<Task<QStringList>()> onCapture;
        ImageSource onPickImage;
        ImageSource onPasteImage;
        /// Tells whether the segment was stored.
        Callback<Task<bool>(QString entryType, QList<JournalDraftBlockData>)> onSave;
    };

    JournalSegmentComposer(JournalDraft& draft, Host host);

private:
    using Block = JournalDraft::Block;

    View header();
    View editor();
    View actionBar();
    View flowCard(const Block& block);
    View textBlock(const Block& block);
    View inlineImage(const Block& block, bool inRow);
    View removeButton(const Block& block);

    Task<> capture();
    Task<> pick();
    Task<> paste();
    Task<> save();

    JournalDraft& m_draft;
    Host m_host;
};

} // namespace dizur
