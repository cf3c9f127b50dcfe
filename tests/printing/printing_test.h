#pragma once

#include "driver/ui_test.h"
#include "sample/sample_workshop.h"
#include "screens/printing/three_d_model_library_screen.h"
#include "screens/printing/three_d_project_detail_screen.h"
#include "screens/printing/three_d_projects_screen.h"

namespace dizur {

/// The sample workshop's 3D project 1 has two parts, three revisions, a booked and an unbooked print, and two photos.
class PrintingTest : public UiTest {
protected:
    void openProject(const Target& section, Id id = 1)
    {
        show<ThreeDProjectDetailScreen>(settings, id);
        click(section);
        settle();
    }

    /// Clicks, and waits until all that follows from it has ended.
    void finishWith(const Target& button)
    {
        click(button);
        settle();
    }

    bool standsBefore(const Target& first, const Target& second)
    {
        const QPoint a = see(first)->mapToGlobal(QPoint());
        const QPoint b = see(second)->mapToGlobal(QPoint());
        return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
    }

    SampleWorkshop workshop;
    const AppSettings settings = workshop.signIn();
};

} // namespace dizur
