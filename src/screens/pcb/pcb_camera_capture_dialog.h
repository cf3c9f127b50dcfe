#pragma once

#include "models/pcb/pcb_point.h"
#include "platform/camera.h"
#include "widgets/kit/dialog.h"
#include "widgets/pcb/guided_camera_view.h"

namespace dizur {

using PcbPhotoPaths = QMap<PcbSide, QString>;

/// Photographs the sides of a board one after the other, each shot reviewed before it counts. F9 and F10 are the pedal.
class PcbCameraCaptureDialog : public DialogOf<PcbPhotoPaths> {
public:
    /// The files of the sides that were accepted. `otherPhoto` is the template until this dialog has one of its own.
    static Task<PcbPhotoPaths> capture(Surface* opener, std::optional<QString> otherPhoto, QList<PcbSide> sides);

    PcbCameraCaptureDialog(std::optional<QString> otherPhoto, QList<PcbSide> sides);

    /// The sides accepted and not yet handed over, which the window's close or a reload would lose.
    bool hasUnsavedInput() const override { return !m_accepted.isEmpty() || Dialog::hasUnsavedInput(); }

protected:
    Task<> start() override;
    void onClosed() override { m_camera.reset(); }

private:
    View pictureArea();
    View guideControls();
    View fineTuning();
    View actionRow();
    QString instruction() const;

    PcbSide side() const { return m_sides.at(m_sideIndex); }
    bool isLastSide() const { return m_sideIndex + 1 == m_sides.size(); }
    Condition reviewing() const;
    QString guidePath() const;

    Task<> selectCamera(qsizetype index);
    Task<> pedal();
    Task<> takePhoto();
    void accept();
    void retake();
    void next();
    Task<> loadGuide();

    std::optional<QString> m_otherPhoto;
    QList<PcbSide> m_sides;
    qsizetype m_sideIndex = 0;
    PcbPhotoPaths m_accepted;
    /// The shot under review, or empty.
    QString m_pending;

    QList<CameraInfo> m_cameras;
    qsizetype m_cameraIndex = 0;
    std::shared_ptr<Camera> m_camera;
    bool m_mirrorLive = true;
    BusyFlag m_busy;
    QString m_error;

    PhotoGuide m_guide;
    /// Empty while there is no template.
    QString m_guidePath;
    /// Nothing while it loads.
    std::optional<GuidePhoto> m_guidePhoto;
    bool m_fineTuning = false;
};

} // namespace dizur
