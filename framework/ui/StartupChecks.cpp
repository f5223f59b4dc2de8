/*
 * Runs the encryption check. On failure it reports the check's message on standard error and in an
 * error box, then answers false.
 */
#include "framework/ui/StartupChecks.h"

#include "framework/seams/UserInterface.h"
#include "framework/storage/SqlCipherGuard.h"

#include <iostream>

namespace vn {

bool encryptedStorageAvailable(UserInterface& ui, const std::string& programTitle) {
    const SqlCipherCheck check = checkSqlCipher();
    if (check.ok)
        return true;
    std::cerr << programTitle << ": " << check.message << '\n';
    ui.message({programTitle + " cannot start", check.message, Icon::Hand, ButtonOk, ButtonOk});
    return false;
}

} // namespace vn
