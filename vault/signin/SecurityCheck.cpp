/*
 * Checks one password attempt for the user record in the buffer. It returns Completed with the
 * password in typed, or Cancelled after at most one Access Denied message.
 */
#include "vault/signin/SecurityCheck.h"

#include "framework/seams/UserInterface.h"
#include "vault/signin/PasswordPrompt.h"
#include "vault/signin/UserPasswords.h"

namespace vn {
namespace {

void accessDenied(UserInterface& ui, const char* text) {
    ui.message({"Access Denied", text, Icon::Exclamation, ButtonOk, ButtonOk});
}

} // namespace

Response securityCheck(const RecordBuffer& user, PasswordPrompt& prompt, UserInterface& ui,
                       SecretText& typed) {
    // typed is emptied first so that every Cancelled return leaves it empty.
    typed = SecretText();
    if (needsNoPassword(user)) {
        typed = SecretText(std::string(kNoPassword));
        return Response::Completed;
    }
    std::optional<SecretText> entered = prompt.askPassword();
    if (!entered) {
        return Response::Cancelled;
    }
    switch (checkPassword(user, entered->str())) {
    case PasswordMatch::Exact:
        // The kept copy drops trailing blanks, matching how checkPassword compared it.
        typed = SecretText(std::string(withoutTrailingBlanks(entered->str())));
        return Response::Completed;
    case PasswordMatch::CaseDiffers:
        accessDenied(ui, "Invalid password.  Case does not match.");
        return Response::Cancelled;
    case PasswordMatch::Wrong:
        // Wrong falls through to the general Access Denied message below.
        break;
    }
    accessDenied(ui, "Invalid password");
    return Response::Cancelled;
}

} // namespace vn
