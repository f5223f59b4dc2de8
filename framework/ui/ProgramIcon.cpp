#include "framework/ui/ProgramIcon.h"

#include "framework/ui/SvgIcon.h"

#include <QApplication>
#include <QIcon>

// The resource file lives in a static library: the program must register it by name.
static void registerIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace vn {

QIcon programIcon() {
    registerIconResources();
    // Drawn at each size a desktop asks for.
    return iconFromSvg(QStringLiteral(":/icons/varnolt.svg"), {16, 22, 24, 32, 48, 64, 128, 256});
}

void useProgramIcon() {
    QApplication::setWindowIcon(programIcon());
}

} // namespace vn
