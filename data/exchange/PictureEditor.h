#pragma once

#include <string>

namespace vn {

// The picture editor of the comma-separated files: a window on screen, a script in tests.
class PictureEditor {
public:
    virtual ~PictureEditor() = default;
    // The new picture, or a blank when the person cancelled.
    virtual std::string editPicture(const std::string& picture) = 0;
};

} // namespace vn
