#pragma once

#include "vault/viewers/TextFileViewer.h"

namespace vn {

// "List of Key Abbreviations": the delivered key list in the text viewer.
class SelectKeysDialog : public TextFileViewer {
    Q_OBJECT
public:
    explicit SelectKeysDialog(UserInterface& ui, QWidget* parent = nullptr);

    // Opens the key list from where it is looked for. False, after telling the person where it
    // was looked for or why it could not be read, when there is none to show.
    bool start();
};

} // namespace vn
