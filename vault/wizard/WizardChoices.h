#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vn {

// The pages of the new-account wizard, in their order.
enum class WizardPage {
    Introduction,
    Description,
    Password,
    Url,
    Target,
    Interaction,
    Send,
    Other
};
inline constexpr int kWizardPageCount = 8;

// The heading of a page ("Introduction", "Description", ...).
std::string_view wizardPageName(WizardPage page);

// One kind of account the first page offers, with what choosing it presets.
struct AccountTypeChoice {
    char value;
    std::string_view radioText;
    std::vector<WizardPage> pages; // every page shown, in order
    int monitor;
    int secondsToWait;
    std::string_view title;
};

// "A" to "D", in the order the first page lists them.
const std::vector<AccountTypeChoice>& accountTypeChoices();
// The row of a value; null for none.
const AccountTypeChoice* accountTypeChoice(char value);
// The window's title for an account type; the plain title when none is chosen.
std::string_view wizardTitle(char accountType);
inline constexpr std::string_view kPlainWizardTitle = "New Password Account";

// What is sent to the target window: "A" to "D". Every choice but "Other" fixes the send text.
struct SendChoice {
    char value;
    std::string_view radioText;
    std::optional<std::string_view> sendText; // none: the text stays and can be edited
};
const std::vector<SendChoice>& sendChoices();
const SendChoice* sendChoice(char value);

// The key-press and preset builders of the "Send" page.
const std::vector<std::string>& modifierChoices(); // the first is blank (no modifier)
const std::vector<std::string>& keyChoices();
const std::vector<std::string>& presetChoices();

inline constexpr std::size_t kSendTextWidth = 255;
inline constexpr std::size_t kUrlWidth = 255;
inline constexpr std::size_t kTargetTitleWidth = 254;

// The send text with a key press added: "[Ctrl-c]" with a modifier, "[TAB]" without one.
std::string withKeyPress(std::string_view sendText, std::string_view modifier,
                         std::string_view key);
// The send text with a preset value added: "[NAME]".
std::string withPreset(std::string_view sendText, std::string_view preset);

// The address offered for a new account: the clipboard's text when it looks like one, replaced
// by the first open window's whole title that looks like one. Empty when neither does.
std::string wizardOfferedUrl(std::string_view clipboardText,
                             const std::vector<std::string>& windowTitles);

// Whether the window-contents question makes sense for a title: not for a blank one, nor for
// the file managers and browsers whose contents change all the time.
bool contentsQuestionFits(std::string_view windowTitle);

// A window title against a pattern, case aside: "*" any run of characters, "?" one character
// (the wizard's own look-up of the window; sending keeps its own simpler rule).
bool wildcardTitleMatch(std::string_view pattern, std::string_view title);

// A captured window's title as the "Target" page keeps it: cut to the field, blanks at the end
// removed.
std::string capturedTargetTitle(std::string_view title);
// The "Target:" line for a captured title.
std::string targetLine(std::string_view title);

} // namespace vn
