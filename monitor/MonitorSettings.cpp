/*
 * Reads and writes the monitor's settings through the settings store, with a separate reading for
 * each moment. readAtStartup fills every field and raises the interval to at least 20. refresh
 * rereads all fields except stay-on-top and encType, with a floor of 25. readForOptions writes a
 * raised interval and a default group size back to the store. store() writes five values and reads
 * interval and group size back.
 */
#include "monitor/MonitorSettings.h"

#include "data/settings/SettingsStore.h"
#include "data/settings/SettingsValues.h"

namespace vn::monitor_settings {
namespace {

constexpr long kLowestInterval = 20;
constexpr long kLowestRefreshedInterval = 25;
constexpr long kDefaultGroupSize = 7;

// The group size is kept in one byte, as it always was: only its low byte counts as zero.
bool groupSizeUnset(long stored) {
    // For example, 256 has a low byte of 0, so it counts as unset and becomes 7, while 263 is kept
    // as 263.
    return (stored & 0xFF) == 0;
}

bool flag(SettingsStore& store, const char* name) {
    // Any nonzero stored number counts as on.
    return store.readNumber(name) != 0;
}

} // namespace

long startupInterval(long stored) {
    return stored < kLowestInterval ? kLowestInterval : stored;
}

long refreshInterval(long stored) {
    return stored < kLowestRefreshedInterval ? kLowestRefreshedInterval : stored;
}

long usableGroupSize(long stored) {
    return groupSizeUnset(stored) ? kDefaultGroupSize : stored;
}

MonitorSettings readAtStartup(SettingsStore& store) {
    MonitorSettings values;
    values.stayOnTop = flag(store, setting::kStayOnTop);
    values.askOnRestore = flag(store, setting::kAskOnRestore);
    values.askBeforeMinimise = flag(store, setting::kAskBeforeMinimise);
    // Only the low byte of the stored type is kept.
    values.encType = static_cast<int>(store.readNumber(setting::kEncType) & 0xFF);
    values.sendInterval = startupInterval(store.readNumber(setting::kSendInterval));
    values.groupSize = usableGroupSize(store.readNumber(setting::kGroupSize));
    return values;
}

void refresh(SettingsStore& store, MonitorSettings& values) {
    values.askOnRestore = flag(store, setting::kAskOnRestore);
    values.askBeforeMinimise = flag(store, setting::kAskBeforeMinimise);
    values.sendInterval = refreshInterval(store.readNumber(setting::kSendInterval));
    values.groupSize = usableGroupSize(store.readNumber(setting::kGroupSize));
}

MonitorSettings readForOptions(SettingsStore& store, const MonitorSettings& working) {
    MonitorSettings values = working;
    values.sendInterval = store.readNumber(setting::kSendInterval);
    // Unlike the startup reading, a low or unset value is also written back, so the dialog and the
    // table agree.
    if (values.sendInterval < kLowestInterval) {
        values.sendInterval = kLowestInterval;
        store.writeNumber(values.sendInterval, setting::kSendInterval);
    }
    values.groupSize = store.readNumber(setting::kGroupSize);
    if (groupSizeUnset(values.groupSize)) {
        values.groupSize = kDefaultGroupSize;
        store.writeNumber(values.groupSize, setting::kGroupSize);
    }
    return values;
}

void store(SettingsStore& store, MonitorSettings& values) {
    store.writeNumber(values.stayOnTop ? 1 : 0, setting::kStayOnTop);
    store.writeNumber(values.askOnRestore ? 1 : 0, setting::kAskOnRestore);
    store.writeNumber(values.askBeforeMinimise ? 1 : 0, setting::kAskBeforeMinimise);
    store.writeNumber(values.sendInterval, setting::kSendInterval);
    store.writeNumber(values.groupSize, setting::kGroupSize);
    // Reading back applies the startup floor and default: an interval of 0 entered in the dialog
    // comes back as 20, and a group size of 0 comes back as 7.
    values.sendInterval = startupInterval(store.readNumber(setting::kSendInterval));
    values.groupSize = usableGroupSize(store.readNumber(setting::kGroupSize));
}

} // namespace vn::monitor_settings
