#pragma once

#include "project_test.h"
#include "support/fake_camera.h"

namespace dizur {

/// A project on a computer with a camera.
class ProjectMediaTest : public ProjectTest {
protected:
    /// These three are used in the camera dialog.
    void takePhoto()
    {
        sandbox.clock.advance(1s);
        click("Ta bild");
        click("Spara / godkänn");
    }

    void publishLastPhoto(const QString& title)
    {
        click("Publicera till dummies");
        type("Rubrik / vad visar objektet?", title);
        click("Publicera");
        settle();
    }

    void recordWithOneMarker()
    {
        click("Spela in video");
        click("Skapa markör / timestamp");
        sandbox.clock.advance(3s);
        click("Stoppa videoinspelning");
        settle();
    }

    void seeMessage(const QString& part)
    {
        // Snack bars queue. The clock must not move while a request is out, or that would time out.
        settle();
        waitUntil([&] { return shows(containing(part)) || (sandbox.clock.advance(500ms), false); });
    }

    const QString publishing = u"POST /api/projects/1/images/*/publish-dummies"_s;
    FakeCameras cameras;
};

} // namespace dizur
