/*
 * Builds a dialog of the given size around one zoomable picture, with a single button that closes
 * it.
 */
#include "widgets/stock/picture_dialog.h"

#include "widgets/kit/kit.h"
#include "widgets/kit/zoom_view.h"

namespace dizur {

PictureDialog::PictureDialog(const PictureSource& source, QSize size, double maximumScale)
{
    setSize(size.width(), size.height());
    setBody(padded({12, 0}, zoomablePicture(source, 0.5, maximumScale, PictureFailure::whole({}))));
    setActions({cancelButton(u"Stäng"_s)});
}

} // namespace dizur
