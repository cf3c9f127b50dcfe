#pragma once

#include "core/text.h"
#include "screens/pcb/pcb_workspace.h"

namespace dizur {

class Surface;

/// The quick search of the open board. A refusal fails the task with its message.
class PcbQuickActions {
public:
    PcbQuickActions(Surface& screen, PcbWorkspace& workspace) : m_screen(screen), m_workspace(workspace) {}

    /// The text of the reading field.
    QString input;
    /// Changes at each click, when the reading field is to take the focus.
    int clickCount() const { return m_clickCount; }
    std::optional<PcbPoint> current() const { return m_workspace.quick ? m_workspace.quick->current : std::nullopt; }
    /// Whether a reading has been typed for the place clicked last, and not saved.
    bool holdsTypedReading() const { return current() && !isBlank(input); }

    /// Whether what is typed for the place clicked last may go: at once when nothing is, or when the user agrees.
    Task<bool> mayDropTypedReading();

    /// Resumes the board's last search, or starts its first.
    Task<> enter();
    Task<> startQuickScan();
    void select(const QString& scanId);
    /// Another of the board's searches, or none, in place of the one shown, once a typed reading may go.
    Task<> change(std::optional<QString> scanId);

    void onQuickPoint(const PcbPoint& place, QSizeF tolerance);
    /// Without a value the place is stored as not measured. A press while the same place's reading is being written
    /// does nothing.
    Task<> saveQuickResult(std::optional<QString> value);
    Task<> undoQuickReading();
    Task<> openQuickHistory();
    Task<> promoteQuickPoint();

private:
    bool isCurrent(const PcbPoint& target) const { return current() && current()->id() == target.id(); }
    bool isSelected(const QuickScan& scan) const { return m_workspace.quick && m_workspace.quick->scanId == scan.id(); }

    Surface& m_screen;
    PcbWorkspace& m_workspace;
    int m_clickCount = 0;
    /// The places whose readings are being written.
    QSet<QString> m_writing;
};

} // namespace dizur
