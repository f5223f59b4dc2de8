#pragma once

#include <QIcon>
#include <QString>
#include <initializer_list>

namespace vn {

// An icon drawn from a scalable picture at each of the given sizes, so small sizes stay sharp
// without the SVG icon plugin. Empty when the picture cannot be read.
QIcon iconFromSvg(const QString& resource, std::initializer_list<int> sizes);

} // namespace vn
