#include "framework/messages/ProcedureNames.h"

#include <vector>

namespace vn {
namespace {
thread_local std::vector<std::string> tlsProcedures;
}

void registerProcedure(const std::string& name) {
    tlsProcedures.push_back(name);
}

void unregisterProcedure(const std::string& name) {
    // The most recent registration of the name goes: windows may nest.
    for (auto it = tlsProcedures.rbegin(); it != tlsProcedures.rend(); ++it) {
        if (*it == name) {
            tlsProcedures.erase(std::next(it).base());
            return;
        }
    }
}

std::string currentProcedure() {
    return tlsProcedures.empty() ? std::string() : tlsProcedures.back();
}

} // namespace vn
