#pragma once

#include "data/sync/SyncEngine.h"

#include <functional>
#include <optional>

class QWidget;

namespace vn {

class PasswordPrompt;
class SyncProgressWindow;
struct VaultState;

// What the window's procedures ask through besides the UI seam: the password prompt of
// "Security Check" (nullptr: the real dialog), and a look at the progress window while it runs
// (tests press Cancel there).
struct SyncWindowSeams {
    PasswordPrompt* prompt = nullptr;
    std::function<void(SyncProgressWindow&)> watchProgress;
};

// "Send": the file to write ("File to Send to..."), the user with the password check, then the
// entries into the file under "Processing Records". Nothing when the person cancelled a
// question before the run.
std::optional<sync::Outcome> SyncSend(VaultState& state, QWidget* parent,
                                      const SyncWindowSeams& seams = {});
// "Receive": the file to read ("File to Receive from..."), the user with the password check,
// then the entries merged under "Processing Records".
std::optional<sync::Outcome> SyncReceive(VaultState& state, QWidget* parent,
                                         const SyncWindowSeams& seams = {});

} // namespace vn
