/*
 * Drives a record form on one file manager. open() primes a record, keeps a copy of the record, or
 * deletes at once; ok() collects the entries and writes according to the request; close() weighs
 * unsaved changes against the cancel bits. The copy, taken at open, after a fresh insert record,
 * or after another station's values arrive, is what changed() compares with. Failed writes are
 * sorted: those needing new input keep the form open, and others offer a retry through a
 * Yes/No/Cancel question. Each step returns a FormOutcome telling the window to show, stay,
 * refresh or close.
 */
#include "framework/forms/FormController.h"

#include "framework/files/FileManager.h"
#include "framework/files/FileMessages.h"
#include "framework/forms/SessionEnding.h"
#include "framework/messages/MessageManager.h"
#include "framework/storage/FileErrorCodes.h"

namespace vn {
namespace {

constexpr int kRecordAdded = 3;
constexpr int kChangesWillBeLost = 8;
constexpr int kRecordUpdateError = 34;
constexpr int kSaveRecord = 35;

constexpr FormOutcome kStay{FormStep::Stay, Response::Cancelled};
constexpr FormOutcome kCompleted{FormStep::Close, Response::Completed};
constexpr FormOutcome kCancelled{FormStep::Close, Response::Cancelled};

// Failures that another attempt cannot cure: the person has to change the entries first.
bool needsNewInput(int message) {
    // change() keeps the form open without offering a retry for these, while any other non-zero
    // error gets the retry question.
    switch (message) {
    case file_message::kDuplicateKey:
    case file_message::kRangeBetween:
    case file_message::kReferencedUpdate:
    case file_message::kRecordChanged:
    case file_message::kRecordChangedForm:
        return true;
    default:
        return false;
    }
}

} // namespace

FormController::FormController(FileManager& file, Request request, FormActions actions,
                               FormHooks* hooks)
    : m_file(file), m_request(request), m_actions(actions), m_hooks(hooks) {}

void FormController::keepCopy() {
    // emplace replaces any earlier copy, so changed() always compares with the latest one.
    m_saved.emplace(m_file.record());
}

FormOutcome FormController::open() {
    switch (m_request) {
    case Request::Insert:
        // A failed prime leaves nothing to edit, so the form closes cancelled without being shown.
        if (m_file.prime() != FileLevel::Ok) {
            return kCancelled;
        }
        keepCopy();
        return {FormStep::Show, Response::Cancelled};
    case Request::Delete:
        // ConfirmOnly passes true so the delete asks first, and Immediate passes false; ShowForm
        // goes on to show the record, and OK later deletes it through remove().
        if (m_actions.remove == DeleteAction::ConfirmOnly) {
            return deleteAtOnce(true);
        }
        if (m_actions.remove == DeleteAction::Immediate) {
            return deleteAtOnce(false);
        }
        keepCopy();
        return {FormStep::Show, Response::Cancelled};
    case Request::Change:
    case Request::Select:
        keepCopy();
        return {FormStep::Show, Response::Cancelled};
    }
    return kCancelled;
}

FormOutcome FormController::deleteAtOnce(bool confirm) {
    return m_file.remove({confirm, true}) == FileLevel::Ok ? kCompleted : kCancelled;
}

bool FormController::changed() {
    // The hooks collect first so that the buffer holds the current entries before the comparison;
    // entries kept outside the buffer count as a change even when the buffer matches.
    if (m_hooks != nullptr) {
        m_hooks->collect();
        if (m_hooks->changedOutsideRecord()) {
            return true;
        }
    }
    // Without a kept copy, as after a ConfirmOnly or Immediate delete, nothing counts as changed.
    return m_saved.has_value() && !m_saved->sameValues(m_file.record());
}

FormOutcome FormController::ok() {
    if (m_hooks != nullptr) {
        m_hooks->collect();
    }
    return write();
}

FormOutcome FormController::write() {
    switch (m_request) {
    case Request::Insert:
        return insert();
    case Request::Change:
        return change();
    case Request::Delete:
        return remove();
    case Request::Select:
        // Select writes nothing; OK just completes with the record left in the buffer.
        return kCompleted;
    }
    return kStay;
}

FormOutcome FormController::insert() {
    if (m_hooks != nullptr && !m_hooks->beforeWrite()) {
        return kStay;
    }
    if (m_file.insert() != FileLevel::Ok) {
        return kStay;
    }
    // The insert has succeeded here; what follows only decides between closing and priming another
    // record.
    switch (m_actions.insert) {
    case InsertAction::InsertAnother:
        return freshRecord();
    case InsertAction::Ask:
        if (m_file.messages().message(kRecordAdded, ButtonYes | ButtonNo, ButtonYes) == ButtonYes) {
            return freshRecord();
        }
        return kCompleted;
    case InsertAction::Close:
        break;
    }
    return kCompleted;
}

FormOutcome FormController::freshRecord() {
    if (m_file.prime() != FileLevel::Ok) {
        // The record just added stays; without a fresh number there is nothing more to add.
        return kCompleted;
    }
    keepCopy();
    return {FormStep::Refresh, Response::Cancelled};
}

FormOutcome FormController::change() {
    if (m_hooks != nullptr && !m_hooks->beforeWrite()) {
        return kStay;
    }
    for (;;) {
        // The loop lets Yes on the update error question retry the same write with the same
        // buffer.
        if (m_file.update(UpdateNotice::Form) == FileLevel::Ok) {
            return kCompleted;
        }
        // The copy is taken again so that the other station's values are not counted as changes
        // the person made.
        if (m_file.lastFileCode() == file_code::kRecordChanged) {
            // The buffer now holds the other station's values, watched again.
            keepCopy();
            return {FormStep::Refresh, Response::Cancelled};
        }
        // A zero last error gives nothing to ask about, so the form stays as well.
        if (needsNewInput(m_file.lastError()) || m_file.lastError() == 0) {
            return kStay;
        }
        // Yes retries, No closes cancelled and drops the edit, and Cancel or any other answer
        // keeps the form open.
        switch (m_file.messages().message(kRecordUpdateError, ButtonYes | ButtonNo | ButtonCancel,
                                          ButtonYes)) {
        case ButtonYes:
            continue;
        case ButtonNo:
            return kCancelled;
        default:
            return kStay;
        }
    }
}

FormOutcome FormController::remove() {
    for (;;) {
        // No confirmation is asked here, because the person already pressed OK on the shown
        // record.
        if (m_file.remove({false, false}) == FileLevel::Ok) {
            return kCompleted;
        }
        // A delete refused because of linked records would fail again, so no retry is offered.
        if (m_file.lastError() == file_message::kReferencedDelete) {
            return kStay;
        }
        switch (m_file.messages().message(file_message::kRecordDeleteError,
                                          ButtonYes | ButtonNo | ButtonCancel, ButtonYes)) {
        case ButtonYes:
            continue;
        case ButtonNo:
            return kCancelled;
        default:
            return kStay;
        }
    }
}

FormOutcome FormController::close() {
    const bool editing = m_request == Request::Insert || m_request == Request::Change;
    // At the end of the session nobody can answer: the unsaved input is discarded.
    if (editing && m_actions.cancel != CancelDiscard && changed() && !sessionEnding()) {
        const bool saves = (m_actions.cancel & CancelSaves) != 0;
        const bool asks = (m_actions.cancel & CancelAsks) != 0;
        // Bits 3 ask whether to save, with Cancel as the default; bit 1 alone saves without
        // asking; bit 2 alone only warns that the changes will be lost, with No as the default.
        if (saves && asks) {
            switch (m_file.messages().message(kSaveRecord, ButtonYes | ButtonNo | ButtonCancel,
                                              ButtonCancel)) {
            case ButtonYes:
                // write() can answer Stay when the write fails, which keeps the form open with the
                // entries intact.
                return write();
            case ButtonNo:
                break;
            default:
                return kStay;
            }
        } else if (saves) {
            return write();
        } else if (m_file.messages().message(kChangesWillBeLost, ButtonYes | ButtonNo, ButtonNo) !=
                   ButtonYes) {
            return kStay;
        }
    }
    return discard();
}

FormOutcome FormController::discard() {
    // The record that prime reserved is given back; if that fails, the form stays open.
    if (m_request == Request::Insert && m_file.cancelInsert() != FileLevel::Ok) {
        return kStay;
    }
    return kCancelled;
}

} // namespace vn
