#pragma once

#include "framework/forms/FormActions.h"
#include "framework/forms/WindowRequest.h"
#include "framework/storage/RecordBuffer.h"

#include <optional>

namespace vn {

class FileManager;

// What a form window does after one of its actions.
enum class FormStep {
    Show,    // show the form and wait for the person
    Stay,    // keep the form open as it is
    Refresh, // keep it open, showing the record buffer again (a fresh record, or another
             // station's values)
    Close,   // close with the response
};

struct FormOutcome {
    FormStep step = FormStep::Stay;
    Response response = Response::Cancelled;
    bool operator==(const FormOutcome&) const = default;
};

// What the window behind a form supplies.
class FormHooks {
public:
    virtual ~FormHooks() = default;
    // Copies what the person entered into the record buffer.
    virtual void collect() {}
    // The window's own checks and last touches before a write; false keeps the form open (the
    // window has already told the person why).
    virtual bool beforeWrite() { return true; }
    // Entries the form keeps outside the record buffer were changed.
    virtual bool changedOutsideRecord() const { return false; }
};

// The behaviour every record form shares: opened for insert, change or delete on one table, it
// writes through the table's file manager on OK, asks about unsaved changes when closed
// otherwise, and gives back a reserved record of an insert that was cancelled.
//
// For a change the record buffer must hold the record fetched for change before open().
class FormController {
public:
    FormController(FileManager& file, Request request, FormActions actions = {},
                   FormHooks* hooks = nullptr);

    FormOutcome open();
    // The OK button.
    FormOutcome ok();
    // Any other way of closing: Cancel, the close box, Escape.
    FormOutcome close();

    Request request() const { return m_request; }
    // The record differs from what the form started with.
    bool changed();

private:
    FormOutcome write();
    FormOutcome insert();
    FormOutcome change();
    FormOutcome remove();
    FormOutcome deleteAtOnce(bool confirm);
    FormOutcome freshRecord();
    FormOutcome discard();
    void keepCopy();

    FileManager& m_file;
    Request m_request;
    FormActions m_actions;
    FormHooks* m_hooks;
    std::optional<RecordBuffer> m_saved;
};

} // namespace vn
