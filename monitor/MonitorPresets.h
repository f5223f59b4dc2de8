#pragma once

#include <string>

namespace vn {

// The drop-down list beside "&Send" and "&Clipboard": the entry's own send text ("Preset") or
// one field of it.
inline constexpr const char* kPresets[] = {"Preset",  "Password", "Name",      "URL",
                                           "Service", "Notes",    "More Notes"};
inline constexpr int kPresetCharacters = 20;

// The send text that types just the preset's field: "[Name]", "[MoreNotes]", ...
std::string presetSendText(const std::string& preset);
// The field the clipboard takes for a preset; null for "Preset" and "Password", which copy the
// deciphered password.
const char* presetField(const std::string& preset);

} // namespace vn
