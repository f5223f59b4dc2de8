#pragma once

namespace vn {

// After a successful insert.
enum class InsertAction {
    Close = 2,         // close with the response completed
    InsertAnother = 3, // prime a fresh record at once
    Ask = 4,           // ask "Record Added" and prime a fresh record on Yes
};

// A delete request.
enum class DeleteAction {
    ConfirmOnly = 2, // "Confirm Delete", then delete without showing the form
    ShowForm = 0,    // show the record; OK deletes it
    Immediate = 4,   // delete at once: no form, no question
};

// Closing a changed record other than by OK: a combination of these bits (0: just close).
enum CancelAction : unsigned {
    CancelDiscard = 0,
    CancelSaves = 1, // save the changes
    CancelAsks = 2,  // ask first
};

struct FormActions {
    InsertAction insert = InsertAction::Close;
    DeleteAction remove = DeleteAction::ConfirmOnly;
    unsigned cancel = CancelDiscard;
};

} // namespace vn
