/*
 * Shows the key list in the text viewer. start finds the file and, when it is missing, reports
 * every place it looked; otherwise it lets openFile read it. runSelectKeys shows the window
 * modally only when start succeeds.
 */
#include "vault/viewers/SelectKeysDialog.h"

#include "framework/ui/DialogUnits.h"
#include "vault/viewers/KeyCodesFile.h"
#include "vault/viewers/SelectKeys.h"

#include <QFileInfo>

namespace vn {

SelectKeysDialog::SelectKeysDialog(UserInterface& ui, QWidget* parent)
    : TextFileViewer(ui, parent) {
    setWindowTitle(tr("List of Key Abbreviations"));
    setObjectName("SelectKeys");
    setSizeGripEnabled(true);
    setMinimumSize(dialogUnits(*this, 328, 166));
}

bool SelectKeysDialog::start() {
    const QString path = locateKeyCodesFile();
    if (!QFileInfo::exists(path)) {
        MessageRequest request;
        request.title = windowTitle().toStdString();
        request.text = "The list of key abbreviations, " + std::string(kKeyCodesFileName) +
                       ", was not found. It was looked for as:\n";
        // Every candidate is listed on its own line, so the person sees each place that was tried.
        for (const QString& candidate : keyCodesCandidates())
            request.text += "\n" + candidate.toStdString();
        request.icon = Icon::Exclamation;
        ui().message(request);
        return false;
    }
    // A file that exists but cannot be read is reported by openFile itself.
    return openFile(path);
}

bool runSelectKeys(UserInterface& ui, QWidget* parent) {
    SelectKeysDialog dialog(ui, parent);
    if (!dialog.start())
        return false;
    dialog.exec();
    // True once the list was shown, whichever way the window was then closed.
    return true;
}

} // namespace vn
