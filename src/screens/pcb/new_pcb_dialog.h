#pragma once

#include "models/pcb/pcb_board.h"
#include "models/pcb/pcb_point.h"
#include "widgets/kit/dialog.h"

#include <functional>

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

/// The form of a new board. It answers with the board once `make` has stored its photos, so that a photo that cannot be
/// copied is said in the form, which keeps its name and the other photos.
class NewPcbDialog : public DialogOf<PcbBoard> {
public:
    using Make = std::function<Task<PcbBoard>(BoardDraft draft)>;

    explicit NewPcbDialog(Make make);

    /// A photo chosen or taken for either side counts as much as a name typed.
    bool hasUnsavedInput() const override
    {
        return m_draft.front.path || m_draft.back.path || Dialog::hasUnsavedInput();
    }

protected:
    /// Not while its photos are copied.
    Task<bool> mayClose() override { return ready(!m_saving); }

private:
    View preview(const QString& heading, PcbSide side);
    void replaceDraft(PcbSide side, const QString& path);
    Task<> importBoth();
    Task<> importSide(PcbSide side);
    Task<> capture();
    Task<> save();

    Make m_make;
    BoardDraft m_draft;
    Refusal m_error;
    BusyFlag m_capturing;
    BusyFlag m_saving;
};

} // namespace dizur
