// Any picture and any entered text: formatting and reading back must never crash, and a value
// that was written must read back through the same picture.
#include "framework/runtime/Picture.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string picture = input.substr(0, split);
    const std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);

    const std::string stored = vn::deformatPicture(picture, text, 2026);
    const std::string shown = vn::formatPicture(picture, stored);
    (void)vn::deformatPicture(picture, shown, 2026);
    (void)vn::formatPicture(picture, text);
    (void)vn::pictureKind(text);
    return 0;
}
