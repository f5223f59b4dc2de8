#pragma once

#include <QPixmap>

namespace vn {

// The toolbar's two pictures, drawn rather than shipped as files: the logo and the key.
QPixmap logoPicture(int height);
QPixmap keyPicture(int height);

} // namespace vn
