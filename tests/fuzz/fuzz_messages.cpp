// Packed message lists and message texts from anywhere: unpacking and placeholder filling must
// never crash, loop or exceed the working limit.
#include "framework/messages/MessageManager.h"
#include "framework/messages/MessageTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)vn::unpackMessages(data, size);

    const std::string input(reinterpret_cast<const char*>(data), size);
    vn::PlaceholderValues values;
    values.file = input;
    values.message = input + "%Message";
    values.errorText = "%File%ErrorText";
    const std::string filled =
        vn::fillPlaceholders(input, values, vn::MessageManager::kWorkingLimit);
    if (filled.size() > vn::MessageManager::kWorkingLimit)
        std::abort();
    return 0;
}
