#pragma once

#include "framework/runtime/SecureWipe.h"

#include <optional>
#include <string>
#include <vector>

namespace vn {

class RecordBuffer;
class UserInterface;

// What the user form edits. The passwords stay here, never in the record buffer: only their
// verifiers are written to it when the record is saved.
struct UserFormValues {
    std::string name;
    SecretText password;
    SecretText confirmation;
    bool showPasswords = false;
    long passwordSize = 0;
    std::string passwordType;
    std::string concatenationType;
};

const std::vector<std::string>& passwordTypes();
const std::vector<std::string>& concatenationTypes();

// The form's values from a record (the passwords from what the person proved: the record
// keeps only verifiers), and back.
UserFormValues formValuesOf(const RecordBuffer& user, const SecretText& password);
void copyFormValues(const UserFormValues& values, RecordBuffer& user);

enum class UserSaveProblem { None, PasswordsDiffer, NameMissing, PasswordNotStored };

// The checks and touches of saving, in order: blank passwords become the no-password text, the
// confirmation must match, the change date and time are set, the name must be given. On None
// the record holds the values, the password's verifiers (kept as they are when the password is
// unchanged) and the change stamp. Every problem is shown to the person here.
UserSaveProblem prepareUserSave(UserFormValues& values, const SecretText& originalPassword,
                                RecordBuffer& user, long today, long now, UserInterface& ui);

// "Last changed " with the long date and the time; blank without a date.
std::string lastChangedText(const RecordBuffer& user);

} // namespace vn
