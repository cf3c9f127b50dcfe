#pragma once

#include <QImage>

namespace dizur {

/// The picture scaled down to `size`, each of its pixels the average of those that it covers, weighted by how much of
/// each lies under it and taken premultiplied, as Qt's smooth scaling gives. What it adds to the picture is a few rows
/// and the result: QImage::scaled() would first convert a picture of any format but 32-bit premultiplied into another
/// at full size, twice the pixels of a photo and four times those of a grey or palette picture. A picture with
/// transparency gives ARGB32, any other RGB32. Safe on any thread.
QImage shrunk(QImage image, QSize size);

} // namespace dizur
