#pragma once

class QMdiArea;
class QWidget;

namespace vn {

struct VaultState;
class ExportWindow;
class ImportWindow;

// The Tools menu's "&Export": the user is chosen and proved first, then the export window opens
// as a child window. nullptr when no window opened.
ExportWindow* openExportWindow(VaultState& state, QMdiArea& area);
// The Tools menu's "&Import": the user, then the file, then the window that assigns its columns;
// its OK runs the import in the "Importing Records" window.
ImportWindow* openImportWindow(VaultState& state, QMdiArea& area);

} // namespace vn
