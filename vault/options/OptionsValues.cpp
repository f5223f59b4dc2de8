/*
 * Converts between the date-format texts shown and the codes stored, and moves the options
 * window's values to and from the SettingsStore. Loading repairs a too-small send interval and a
 * group size with an empty low byte in the store itself. Saving writes everything but the cipher
 * type and then reloads the program's copy of the settings.
 */
#include "vault/options/OptionsValues.h"

#include "data/settings/SettingsStore.h"
#include "data/settings/SettingsValues.h"
#include "framework/runtime/Utf8.h"

namespace vn {
namespace {

constexpr long kLowestSendInterval = 20;
constexpr long kDefaultGroupSize = 7;

} // namespace

const std::vector<DateFormatChoice>& dateFormatChoices() {
    // Built once on first use; each pair is the combo-box text and the code stored for it.
    static const std::vector<DateFormatChoice> choices = {
        {"Windows Default", "d17"}, {"October 31, 1959", "d4"},   {"OCT 31,1959", "d3"},
        {"10/31/59", "d1"},         {"10/31/1959", "d2"},         {"31 OCT 59", "d7"},
        {"31 OCT 1959", "d8"},      {"31/10/59", "d5"},           {"31/10/1959", "d6"},
        {"59/10", "d15"},           {"1959/10", "d16"},           {"10/59", "d13"},
        {"10/1959", "d14"},         {"Windows Default 2", "d18"},
    };
    return choices;
}

std::optional<std::string> dateFormatCode(const std::string& shown) {
    // Exact, case-sensitive match on the shown text; for example "10/59" gives "d13".
    for (const DateFormatChoice& choice : dateFormatChoices())
        if (shown == choice.shown)
            return std::string(choice.code);
    return std::nullopt;
}

std::optional<std::string> dateFormatShown(const std::string& code) {
    // The code is trimmed first, so " d4 " finds "October 31, 1959"; a blank code matches nothing.
    const std::string wanted = trim(code);
    for (const DateFormatChoice& choice : dateFormatChoices())
        if (wanted == choice.code)
            return std::string(choice.shown);
    return std::nullopt;
}

OptionsValues loadOptions(SettingsStore& store) {
    OptionsValues values;
    values.skipCopyPaste = store.readNumber(setting::kSkip) != 0;
    values.clearClipboardSeconds = store.readNumber(setting::kClearClipboard);
    values.idleMinutes = store.readNumber(setting::kIdleMinutes);
    values.hideClipboard = store.readNumber(setting::kHideClipboard) != 0;
    values.sendInterval = store.readNumber(setting::kSendInterval);
    // A stored 10 becomes 20 and is written back; 20 itself is kept.
    if (values.sendInterval < kLowestSendInterval) {
        values.sendInterval = kLowestSendInterval;
        store.writeNumber(values.sendInterval, setting::kSendInterval);
    }
    values.groupSize = store.readNumber(setting::kGroupSize);
    // Only the low byte is tested: 256 is replaced by 7, while 263 is kept and later shown clamped
    // to 255 by the window.
    if ((values.groupSize & 0xFF) == 0) {
        values.groupSize = kDefaultGroupSize;
        store.writeNumber(values.groupSize, setting::kGroupSize);
        store.writeNumber(1, setting::kMonitorActive);
    }
    // Read after the possible write above, so a repaired group size also shows the monitor
    // switched on.
    values.monitorAtStart = store.readNumber(setting::kMonitorActive) != 0;
    // The date code is trimmed on both sides, the font fields only on the right.
    values.dateFormat = trim(store.read(setting::kDateFormat));
    values.reportFont.family = trimRight(store.read(setting::kFontType));
    values.reportFont.size = trimRight(store.read(setting::kFontSize));
    values.reportFont.colour = trimRight(store.read(setting::kFontColour));
    values.reportFont.style = trimRight(store.read(setting::kFontStyle));
    // Only the low byte counts, so a stored 261 reads as cipher 5.
    values.encType = static_cast<int>(store.readNumber(setting::kEncType) & 0xFF);
    return values;
}

void saveOptions(SettingsStore& store, const OptionsValues& values,
                 const std::string& shownDateFormat, SettingsValues& globals) {
    store.writeNumber(values.skipCopyPaste ? 1 : 0, setting::kSkip);
    store.writeNumber(values.clearClipboardSeconds, setting::kClearClipboard);
    store.writeNumber(values.idleMinutes, setting::kIdleMinutes);
    store.writeNumber(values.hideClipboard ? 1 : 0, setting::kHideClipboard);
    store.writeNumber(values.sendInterval, setting::kSendInterval);
    store.writeNumber(values.groupSize, setting::kGroupSize);
    store.writeNumber(values.monitorAtStart ? 1 : 0, setting::kMonitorActive);
    store.write(kProgramVersion, setting::kVersion);
    // The code comes from the shown text, not from values.dateFormat; an empty text, as when no
    // format was selected, leaves the stored code alone.
    if (const std::optional<std::string> code = dateFormatCode(shownDateFormat))
        store.write(*code, setting::kDateFormat);
    store.write(values.reportFont.colour, setting::kFontColour);
    store.write(values.reportFont.style, setting::kFontStyle);
    store.write(values.reportFont.family, setting::kFontType);
    store.write(values.reportFont.size, setting::kFontSize);
    // EncType is not written here: it names the cipher the stored passwords are under, so only
    // the cipher change stores it, together with the records it converted.
    globals = store.reload();
}

} // namespace vn
