#pragma once

#include "widgets/kit/dialog.h"
#include "widgets/kit/picture.h"

namespace dizur {

/// One picture of a stock item, to be zoomed and moved.
class PictureDialog : public Dialog {
public:
    PictureDialog(const PictureSource& source, QSize size, double maximumScale);
};

} // namespace dizur
