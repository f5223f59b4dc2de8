#pragma once

#include "vault/frame/RecordNavigation.h"

#include <QPixmap>

namespace vn {

// The toolbar's two pictures, drawn rather than shipped as files: the logo and the key.
QPixmap logoPicture(int height);
QPixmap keyPicture(int height);
// The square picture of a record button on the toolbar.
QPixmap navigationPicture(RecordMove move, int size);

} // namespace vn
