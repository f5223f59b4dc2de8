#pragma once

#include "crypto/PasswordFields.h"

namespace vn {

class RecordBuffer;

// The two enciphered fields of an account record read from the vault ("P_:") or from a
// synchronisation file ("SF_:"); empty spans when the record has neither.
PasswordFields passwordFieldsOf(RecordBuffer& record);

} // namespace vn
