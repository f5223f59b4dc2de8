#pragma once

#include <string>

namespace vn {

// The program-wide settings as loaded into memory; windows read them from here.
struct SettingsValues {
    std::string version;                                   // VN_Version
    bool skipCopyPaste = true;                             // VN_Skip
    long clearClipboardSeconds = 0;                        // VN_CI, 0 = never
    long idleMinutes = 0;                                  // VN_IT, 0 = never
    long trayMode = 0;                                     // VN_Tray
    bool hideClipboard = false;                            // VN_HC
    std::string dateFormat;                                // DateFormat code, e.g. "d17"
    std::string fontType, fontSize, fontColour, fontStyle; // the report font
    long sendInterval = 25;     // VN_GD, hundredths of a second between send groups
    long groupSize = 7;         // VN_BS, characters per send group
    bool monitorAtStart = true; // VN_MA
    int encType = 0;            // EncType, the database cipher
    // Monitor program only.
    bool stayOnTop = false;         // VN_SOT
    bool askOnRestore = false;      // VN_ASK
    bool askBeforeMinimise = false; // VN_ASKIMM
};

// Setting names.
namespace setting {
inline constexpr const char* kVersion = "VN_Version";
inline constexpr const char* kSkip = "VN_Skip";
inline constexpr const char* kClearClipboard = "VN_CI";
inline constexpr const char* kIdleMinutes = "VN_IT";
inline constexpr const char* kHideClipboard = "VN_HC";
inline constexpr const char* kSendInterval = "VN_GD";
inline constexpr const char* kGroupSize = "VN_BS";
inline constexpr const char* kMonitorActive = "VN_MA";
inline constexpr const char* kTray = "VN_Tray";
inline constexpr const char* kDateFormat = "DateFormat";
inline constexpr const char* kFontType = "FontType";
inline constexpr const char* kFontSize = "FontSize";
inline constexpr const char* kFontColour = "FontColour";
inline constexpr const char* kFontStyle = "FontStyle";
inline constexpr const char* kEncType = "EncType";
inline constexpr const char* kStayOnTop = "VN_SOT";
inline constexpr const char* kAskOnRestore = "VN_ASK";
inline constexpr const char* kAskBeforeMinimise = "VN_ASKIMM";
} // namespace setting

inline constexpr const char* kProgramVersion = "3.0";

} // namespace vn
