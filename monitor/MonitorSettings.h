#pragma once

namespace vn {

class SettingsStore;

// The monitor program's working values of the shared settings table. Only the options window
// writes them back (and only these), so the vault's other settings stay as the vault left them.
struct MonitorSettings {
    long sendInterval = 20;         // VN_GD, hundredths of a second between send groups
    long groupSize = 7;             // VN_BS, characters per send group
    bool stayOnTop = false;         // VN_SOT
    bool askOnRestore = false;      // VN_ASK
    bool askBeforeMinimise = false; // VN_ASKIMM
    int encType = 0;                // EncType, the database cipher
};

namespace monitor_settings {

// At start-up: every value, a send interval below 20 used as 20 and a group size of 0 as 7.
MonitorSettings readAtStartup(SettingsStore& store);
// The periodic refresh: the two questions, the interval (below 25 used as 25) and the group
// size again; stay-on-top and the cipher stay as they are.
void refresh(SettingsStore& store, MonitorSettings& values);
// The options window opens: an interval below 20 and a group size of 0 are raised and stored.
MonitorSettings readForOptions(SettingsStore& store, const MonitorSettings& working);
// The options window's OK: the five options stored, then interval and group size read back
// with the start-up bounds.
void store(SettingsStore& store, MonitorSettings& values);

// The bounds themselves.
long startupInterval(long stored);
long refreshInterval(long stored);
long usableGroupSize(long stored);

} // namespace monitor_settings
} // namespace vn
