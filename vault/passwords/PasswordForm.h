#pragma once

#include "framework/forms/WindowRequest.h"

class QWidget;

namespace vn {

class RecordBuffer;
struct PasswordServices;

// The password form ("UpdatePasswords") as the list runs it.
// - Insert: the form primes a fresh record; with copyOf (a stored entry as read from the table,
//   password fields enciphered) the new record starts with that entry's values.
// - Change: the Passwords record buffer holds the entry fetched for change, password fields
//   enciphered.
// - Delete: the buffer holds the entry; only the delete question is asked.
// Answers Completed after a save or delete, Cancelled otherwise.
Response runPasswordForm(const PasswordServices& services, Request request,
                         const RecordBuffer* copyOf, QWidget* parent);

} // namespace vn
