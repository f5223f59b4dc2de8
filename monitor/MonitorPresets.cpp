/*
 * Maps a drop-down preset to its send text and its clipboard field.
 */
#include "monitor/MonitorPresets.h"

namespace vn {

std::string presetSendText(const std::string& preset) {
    // The one preset whose bracket text drops its space; every other name is bracketed unchanged,
    // so "URL" gives "[URL]".
    if (preset == "More Notes")
        return "[MoreNotes]";
    return "[" + preset + "]";
}

const char* presetField(const std::string& preset) {
    if (preset == "Name")
        return "P_:NAME";
    if (preset == "URL")
        return "P_:URL";
    if (preset == "Service")
        return "P_:SERVICE";
    if (preset == "Notes")
        return "P_:NOTES";
    if (preset == "More Notes")
        return "P_:MORENOTES";
    return nullptr;
}

} // namespace vn
