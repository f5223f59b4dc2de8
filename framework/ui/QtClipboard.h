/*
 * Puts the Clipboard seam onto the system clipboard through Qt.
 */
#pragma once

#include "framework/seams/Clipboard.h"

namespace vn {

class QtClipboard : public Clipboard {
public:
    std::string text() const override;
    void setText(const std::string& text, bool secret = false) override;
};

} // namespace vn
