#pragma once

#include "models/pcb/pcb_point.h"
#include "widgets/kit/dialog.h"

namespace dizur {

/// A new board, whose photos have not been copied into the store yet.
struct BoardDraft {
    struct Side {
        std::optional<QString> path;
        /// Photos that were chosen and then replaced, oldest first.
        QStringList history;
    };

    QString name = u"Huvudkort"_s;
    Side front;
    Side back;

    Side& side(PcbSide which) { return which == PcbSide::Back ? back : front; }
};

class NewPcbDialog : public DialogOf<BoardDraft> {
public:
    NewPcbDialog();

    /// A photo chosen or taken for either side counts as much as a name typed.
    bool hasUnsavedInput() const override
    {
        return m_draft.front.path || m_draft.back.path || Dialog::hasUnsavedInput();
    }

private:
    View preview(const QString& heading, PcbSide side);
    void replaceDraft(PcbSide side, const QString& path);
    Task<> importBoth();
    Task<> importSide(PcbSide side);
    Task<> capture();
    void save();

    BoardDraft m_draft;
    bool m_refused = false; ///< a save met a blank name
    BusyFlag m_capturing;
};

} // namespace dizur
