#pragma once

#include <QPixmap>

namespace vn {

// The picture beside the wizard's pages: a card with a key on it.
QPixmap newAccountPicture(int width, int height);

} // namespace vn
