/*
 * Converts between a user record buffer and the values the user form edits, and runs the checks of
 * saving. formValuesOf fills both password boxes from the proven password, because the record
 * keeps only verifiers. copyFormValues writes back every edited field except the password.
 * prepareUserSave validates, stamps the change, copies the values and has storePassword write new
 * verifiers only when needed. lastChangedText turns the stamp into the form's caption.
 */
#include "vault/users/UserFormRules.h"

#include "framework/runtime/Picture.h"
#include "framework/seams/UserInterface.h"
#include "framework/storage/RecordBuffer.h"
#include "vault/signin/UserPasswords.h"

namespace vn {

// Built once on the first call and returned by reference, so the reference stays valid and the
// order of the names never changes between calls.
const std::vector<std::string>& passwordTypes() {
    static const std::vector<std::string> types{"Word", "Concatenated Word", "Alphabet Only",
                                                "Alphanumeric", "All Characters"};
    return types;
}

const std::vector<std::string>& concatenationTypes() {
    static const std::vector<std::string> types{"Plus Sign", "Hyphen", "Number"};
    return types;
}

// Password and confirmation both start as the proven password, so an untouched change form passes
// the match check and counts as unchanged in prepareUserSave.
UserFormValues formValuesOf(const RecordBuffer& user, const SecretText& password) {
    UserFormValues values;
    values.name = std::string(user.text(user.field("U_:NAME")));
    values.password = password;
    values.confirmation = password;
    // Only the stored integer 1 reads as ticked; 0, 2 or any other value reads as unticked, and
    // copyFormValues writes back only 1 or 0.
    values.showPasswords = user.integer(user.field("U_:SHOWPASSWORDS")) == 1;
    values.passwordSize = static_cast<long>(user.integer(user.field("U_:PASSWORDSIZE")));
    values.passwordType = std::string(user.text(user.field("U_:PASSWORDTYPE")));
    values.concatenationType = std::string(user.text(user.field("U_:CONCATENATIONTYPE")));
    return values;
}

// The password fields are not written here; prepareUserSave writes them through storePassword
// after its checks.
void copyFormValues(const UserFormValues& values, RecordBuffer& user) {
    user.setText(user.field("U_:NAME"), values.name);
    user.setInteger(user.field("U_:SHOWPASSWORDS"), values.showPasswords ? 1 : 0);
    user.setInteger(user.field("U_:PASSWORDSIZE"), values.passwordSize);
    user.setText(user.field("U_:PASSWORDTYPE"), values.passwordType);
    user.setText(user.field("U_:CONCATENATIONTYPE"), values.concatenationType);
}

UserSaveProblem prepareUserSave(UserFormValues& values, const SecretText& originalPassword,
                                RecordBuffer& user, long today, long now, UserInterface& ui) {
    // Trailing blanks are ignored on both sides, so "abc  " matches "abc", and "   " with ""
    // counts as two blanks that become the no-password text.
    const std::string_view password = withoutTrailingBlanks(values.password.str());
    const std::string_view confirmation = withoutTrailingBlanks(values.confirmation.str());
    if (password.empty() && confirmation.empty()) {
        values.password = SecretText(std::string(kNoPassword));
        values.confirmation = SecretText(std::string(kNoPassword));
    } else if (password != confirmation) {
        ui.message({"Warning", "Passwords do not match.", Icon::Exclamation, ButtonOk, ButtonOk});
        return UserSaveProblem::PasswordsDiffer;
    }
    // The stamp and the values are written before the name check, so after NameMissing the buffer
    // already holds them.
    user.setInteger(user.field("U_:LASTDATECHANGED"), today);
    user.setInteger(user.field("U_:LASTTIMECHANGED"), now);
    copyFormValues(values, user);
    if (withoutTrailingBlanks(values.name).empty()) {
        ui.message({"Missing Information", "Login Name must be entered.", Icon::Exclamation,
                    ButtonOk, ButtonOk});
        return UserSaveProblem::NameMissing;
    }
    // Read again because the blank case above may have replaced the password with the no-password
    // text.
    const std::string_view chosen = withoutTrailingBlanks(values.password.str());
    const std::string_view stored = user.text(user.field("U_:PASSWORD"));
    // An unchanged password keeps its verifiers; a record from before verifiers gets them now.
    const bool storedSafely = stored == kNoPassword || stored.starts_with("$argon2id$");
    // Example: stored starts with "$argon2id$", original "secret", typed "secret " gives
    // unchanged, so storePassword is skipped; an empty original, as on an insert, always stores.
    const bool unchanged = storedSafely && !originalPassword.empty() &&
                           chosen == withoutTrailingBlanks(originalPassword.str());
    if (!unchanged && !storePassword(user, chosen)) {
        ui.message(
            {"Warning", "The password could not be stored.", Icon::Hand, ButtonOk, ButtonOk});
        return UserSaveProblem::PasswordNotStored;
    }
    return UserSaveProblem::None;
}

// A zero date yields blank text; the time is read only when a date exists.
std::string lastChangedText(const RecordBuffer& user) {
    const long day = static_cast<long>(user.integer(user.field("U_:LASTDATECHANGED")));
    if (day == 0) {
        return {};
    }
    const long time = static_cast<long>(user.integer(user.field("U_:LASTTIMECHANGED")));
    return "Last changed " + formatDate("@d4", day) + " " + formatTime("@t3", time);
}

} // namespace vn
