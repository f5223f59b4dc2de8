#pragma once

namespace vn {

// The frame's toolbar moves through the records of the active child window.
enum class RecordMove { FirstPage, PriorPage, PriorRecord, NextRecord, NextPage, LastPage, Insert };

// What a list or form child window implements so that the frame's toolbar can move through it.
// The frame finds it on the content widget of the current child window.
class RecordNavigation {
public:
    virtual ~RecordNavigation() = default;

    // Whether the window takes this move now; its toolbar button is enabled only then.
    virtual bool canNavigate(RecordMove move) const = 0;
    // A list moves its highlight (or starts an insert); a form saves its record first and
    // moves only when the save worked.
    virtual void navigate(RecordMove move) = 0;
    // Forms save before they move, and the toolbar's tips say so.
    virtual bool savesFirst() const { return false; }
};

} // namespace vn
