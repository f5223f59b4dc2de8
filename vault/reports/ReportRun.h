#pragma once

#include "reports/CustomLayout.h"
#include "reports/ReportKinds.h"
#include "reports/ReportStyle.h"
#include "vault/signin/SelectedUser.h"

#include <QPageLayout>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace vn {

class FileManager;
class IniFile;
class RecordFileDriver;
class ReportDocument;
class ReportProgressWindow;
class SecretText;
class UserInterface;
struct ReportStrings;

// What a report needs from the program: the tables, the owner key and cipher, the report font
// and paper, and the windows it opens (each replaceable in tests).
struct ReportRunServices {
    ReportRunServices(UserInterface& ui_, RecordFileDriver& driver_, FileManager& passwords_,
                      FileManager& users_, const SecretText& ownerKey_, IniFile& places_)
        : ui(ui_), driver(driver_), passwords(passwords_), users(users_), ownerKey(ownerKey_),
          places(places_) {}

    UserInterface& ui;
    RecordFileDriver& driver;
    FileManager& passwords;
    FileManager& users;
    const SecretText& ownerKey;
    IniFile& places;
    int encType = 0;
    ReportFontSetting font;
    QPageLayout page;
    long today = 0;
    long timeOfDay = 0;
    std::string stringsFile = "CPCSRPTS.INI";
    QWidget* parent = nullptr;
    // How long the reading runs between two updates of the progress window.
    std::chrono::milliseconds slice{40};
    // "Select User" with its password check: false when cancelled.
    std::function<bool(SelectedUser&)> chooseUser;
    // The custom report's chooser, opened on the given layout: nothing when cancelled.
    std::function<std::optional<CustomLayout>(const CustomLayout&)> chooseLayout;
    // Shows the built report; true when it was printed from the preview.
    std::function<bool(ReportDocument&, const ReportStrings&)> preview;
    // Prints the built report at once; true when printed.
    std::function<bool(ReportDocument&, const ReportStrings&)> print;
};

enum class ReportOutcome {
    Cancelled, // a question, the chooser or the user selection was cancelled
    Stopped,   // cancelled while reading, nothing shown
    NothingToShow,
    Previewed, // shown (and perhaps printed from the preview)
    Printed,
    NotPrinted, // printing was asked for but did not happen
    Failed,     // the table could not be read
};

// One run of a report, in the order the program has always asked: the custom report's
// chooser, the master report's user, "Do you wish to PREVIEW this Report?", the other reports'
// user, then the entries read in the report's order under a progress window that can stop
// them, and the preview or the printer.
class ReportRun {
public:
    ReportRun(ReportKind kind, ReportRunServices services);
    ReportOutcome run();

    // Called on every turn of the reading, after the progress window was updated (tests use
    // it to press Cancel).
    std::function<void(ReportProgressWindow&)> onProgress;

private:
    ReportOutcome produce(const ReportStrings& strings, bool preview, const SelectedUser& user,
                          const CustomLayout& layout);

    ReportKind m_kind;
    ReportRunServices m_services;
};

} // namespace vn
