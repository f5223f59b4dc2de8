#pragma once

class QIcon;

namespace vn {

// The programs' own icon, drawn from the scalable picture kept with the shared resources, so
// that every window of varnolt and vnmon shows it instead of the toolkit's logo.
QIcon programIcon();

// Makes it the icon of every window of the running application.
void useProgramIcon();

} // namespace vn
