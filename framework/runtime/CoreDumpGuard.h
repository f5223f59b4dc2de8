#pragma once

namespace vn {

// Keeps this process's memory out of core files and away from other processes of the same user
// (no core dump, no ptrace attach, no /proc/<pid>/mem): the programs hold owner keys and
// decrypted passwords. Call it first thing in main, before any secret is loaded.
// Answers whether both settings took; a no-op that answers true where the system has neither.
bool disableCoreDumps();

} // namespace vn
