#pragma once

#include <string>

namespace vn {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string text() const = 0;
    // secret: ask clipboard histories not to keep the text (passwords).
    virtual void setText(const std::string& text, bool secret = false) = 0;
};

} // namespace vn
