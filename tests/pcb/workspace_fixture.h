/*
 * Shows the board workspace in a test, opens a stored board by clicking its name, and turns
 * fractions of a photo into clicks on screen, settling before it looks up a canvas or reads a
 * board back.
 */
#pragma once

#include "driver/ui_test.h"
#include "screens/pcb/pcb_workspace_screen.h"
#include "stored_boards.h"
#include "widgets/pcb/photo_canvas.h"

namespace dizur {

class PcbScreen : public UiTest {
protected:
    void showWorkspace(std::optional<ApiService> api = {}, PcbHost host = {})
    {
        showView(make<PcbWorkspaceScreen>(pcbProject, api, host));
        settle();
    }

    /// With the full toolbar.
    void openStored(const PcbBoard& board, PcbHost host = {})
    {
        sandbox.preferences.set("pcb_view_toolbar_mode_v1", "full");
        storeBoards({board});
        showWorkspace({}, host);
        click(board.name());
        see("Alla kretskort");
    }

    PhotoCanvas* canvas(const QString& name = {})
    {
        settle();
        // Other widgets may answer to the same name, so the matches are tried in turn until one is
        // a canvas. Without a name the loop is skipped.
        for (qsizetype i = 0; !name.isEmpty(); ++i) {
            if (auto* found = dynamic_cast<PhotoCanvas*>(see(nth(i, name))))
                return found;
        }
        return widget<PhotoCanvas>();
    }

    /// `at` is in fractions of the photo, and `off` in screen pixels.
    void clickPhoto(QPointF at, QPoint off = {}, const QString& name = {})
    {
        PhotoCanvas* photo = canvas(name);
        clickAt(photo, photo->toView(at).toPoint() + off);
    }

    PcbBoard stored()
    {
        settle();
        return storedBoards().value(0);
    }
};

} // namespace dizur
