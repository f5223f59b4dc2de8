/*
 * Opens the export and import child windows in the MDI area. Each first asks selectUser for a
 * user, creates a DialogPictureEditor for the window's helpers and ties the window's
 * closeRequested to closeChildWindow. The import window's importRequested is answered in the frame
 * by a progress window that runs the import.
 */
#include "vault/exchange/ExchangeWindows.h"

#include "data/exchange/DelimitedFile.h"
#include "framework/seams/UserInterface.h"
#include "vault/VaultState.h"
#include "vault/exchange/ExportWindow.h"
#include "vault/exchange/ImportProgressWindow.h"
#include "vault/exchange/ImportWindow.h"
#include "vault/exchange/PictureDialog.h"
#include "vault/frame/ChildWindows.h"
#include "vault/signin/SignIn.h"

#include <QMdiArea>
#include <memory>

namespace vn {

ExportWindow* openExportWindow(VaultState& state, QMdiArea& area) {
    SelectedUser selected;
    // A refused or cancelled choice is warned about here, unlike import, which returns quietly.
    if (!selectUser(state, &area, selected)) {
        state.ui.message({"Warning", "Export Cancelled.", Icon::Exclamation, ButtonOk, ButtonOk});
        return nullptr;
    }
    if (selected.name.find_first_not_of(' ') == std::string::npos) {
        state.ui.message({"Warning", "Export cancelled!", Icon::Exclamation, ButtonOk, ButtonOk});
        return nullptr;
    }
    auto editor = std::make_shared<DialogPictureEditor>(state.ui, &area);
    auto* window = new ExportWindow(
        {state.database.passwords(), state.ui, *editor, static_cast<int>(state.settings.encType)},
        selected.name);
    // The empty lambda holds a copy of editor, so the editor lives until the window is destroyed.
    QObject::connect(window, &QObject::destroyed, [editor] {});
    // Queued, so the window is closed after its own signal emission returns rather than inside it.
    QObject::connect(
        window, &ExportWindow::closeRequested, window, [window] { closeChildWindow(window); },
        Qt::QueuedConnection);
    openChildWindow(area, window, state.positions, "ExportPasswords");
    return window;
}

ImportWindow* openImportWindow(VaultState& state, QMdiArea& area) {
    SelectedUser selected;
    if (!selectUser(state, &area, selected))
        return nullptr;
    auto editor = std::make_shared<DialogPictureEditor>(state.ui, &area);
    auto file = std::make_unique<DelimitedFile>(state.ui, editor.get());
    // Zero from openForReading ends the command before any window exists; editor and file are
    // freed here.
    if (file->openForReading("") == 0)
        return nullptr;
    auto* window = new ImportWindow(state.ui, *editor, std::move(file));
    QObject::connect(window, &QObject::destroyed, [editor] {});
    QObject::connect(
        window, &ImportWindow::closeRequested, window, [window] { closeChildWindow(window); },
        Qt::QueuedConnection);
    const std::string user = selected.name;
    QWidget* frame = area.window();
    // Connected in the frame's context; the lambda reads state by reference, so state must outlive
    // the frame.
    QObject::connect(
        window, &ImportWindow::importRequested, frame,
        [&state, frame, user](std::shared_ptr<DelimitedFile> chosen, ImportPlan plan) {
            PasswordImport::Services services{*chosen, state.database.passwords(), state.ui,
                                              state.database.ownerKey(),
                                              static_cast<int>(state.settings.encType)};
            auto* progress =
                new ImportProgressWindow(services, std::move(chosen), user, std::move(plan), frame);
            // A shown window deletes itself when finished; one whose begin fails is deleted at
            // once because it was never shown.
            QObject::connect(progress, &QDialog::finished, progress, &QObject::deleteLater);
            if (!progress->begin()) {
                delete progress;
                return;
            }
            progress->show();
        });
    openChildWindow(area, window, state.positions, "ImportPasswords");
    return window;
}

} // namespace vn
