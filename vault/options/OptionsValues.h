#pragma once

#include "framework/seams/UserInterface.h"

#include <optional>
#include <string>
#include <vector>

namespace vn {

class SettingsStore;
struct SettingsValues;

// What the "Varnolt Options" window edits.
struct OptionsValues {
    bool skipCopyPaste = true;
    bool hideClipboard = false;
    long clearClipboardSeconds = 0;
    long idleMinutes = 0;
    long sendInterval = 25;
    long groupSize = 7;
    bool monitorAtStart = true;
    std::string dateFormat; // a code such as "d4"; blank when none is chosen
    FontChoice reportFont;
    int encType = 0;
};

struct DateFormatChoice {
    const char* shown;
    const char* code;
};
// The date formats offered, in their order.
const std::vector<DateFormatChoice>& dateFormatChoices();
// The code of a shown text, nothing when the text is not one of the list.
std::optional<std::string> dateFormatCode(const std::string& shown);
// The shown text of a code, nothing when the code is blank or unknown.
std::optional<std::string> dateFormatShown(const std::string& code);

// Reads the settings for the window; a send interval below 20 is raised and a group size whose
// low byte is 0 replaced by 7, both written back (the latter with the monitor switched on).
OptionsValues loadOptions(SettingsStore& store);

// Writes the window's values, all but the cipher, and reloads the program's settings. A
// date-format text that is not in the list leaves the stored code as it was.
void saveOptions(SettingsStore& store, const OptionsValues& values,
                 const std::string& shownDateFormat, SettingsValues& globals);

} // namespace vn
