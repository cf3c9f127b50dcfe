#pragma once

#include "screens/registers/register_model.h"
#include "widgets/kit/page.h"

namespace dizur {

/// One tool, consumable or material: its photos, its data and its reference library. Closes with `true` when the
/// item has been deleted.
class WorkshopItemDetailScreen : public PageOf<bool> {
public:
    WorkshopItemDetailScreen(RegisterModel& model, RegisterItem item);

protected:
    Task<> start() override { return loadImages(); }

private:
    View imageSection();
    View imageTile(Id image, bool large);
    View dataFields();
    View libraryCard();

    Task<> loadImages();
    Task<> edit();
    Task<> remove();
    Task<> addImage();

    RegisterModel& m_model;
    RegisterItem m_item;
    QList<Id> m_images;
    bool m_imagesRead = false;
    /// Why the last read of the picture list failed.
    QString m_imagesFailure;
    BusyFlag m_loadingImages;
    Generation m_imageLoads;
    BusyFlag m_busy;
};

} // namespace dizur
