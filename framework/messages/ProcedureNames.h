#pragma once

#include <string>

namespace vn {

// The name of the procedure (window) running on this thread, for "%Procedure".
// Register on entry and unregister on exit; a ProcedureScope does both.
void registerProcedure(const std::string& name);
void unregisterProcedure(const std::string& name);
std::string currentProcedure();

class ProcedureScope {
public:
    explicit ProcedureScope(std::string name) : m_name(std::move(name)) {
        registerProcedure(m_name);
    }
    ~ProcedureScope() { unregisterProcedure(m_name); }
    ProcedureScope(const ProcedureScope&) = delete;
    ProcedureScope& operator=(const ProcedureScope&) = delete;

private:
    std::string m_name;
};

} // namespace vn
