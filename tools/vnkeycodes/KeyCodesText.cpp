/*
 * Builds the reference to send-text syntax from the engine's tables of key names, modifiers and
 * macros. keyCodesText interleaves fixed prose with generated plain-text sections. keysHelpPage
 * instead splices HTML tables into a help page wherever its marks appear. Both forms share
 * keyLines, describe and macroField, so the plain and HTML lists always name the same keys in the
 * same order.
 */
#include "tools/vnkeycodes/KeyCodesText.h"

#include "send/language/KeyNames.h"
#include "send/language/MacroExpansion.h"

#include <map>
#include <sstream>
#include <vector>

namespace vn {
namespace {

// Width of the names column in the plain-text key list; descriptions start after it.
constexpr std::size_t kNameColumn = 26;

const char* const kIntroduction = R"(Varnolt - List of Key Abbreviations

The send text of an account is typed into the target window as it is written, except for
the parts in square brackets. A bracketed part is a macro (replaced by a field of the
account), a key to press, or a wait. Letter case does not matter inside the brackets:
[tab], [Tab] and [TAB] are the same key.

KEYS

  Write the name of the key in brackets: [Tab], [Enter], [F5], [PgDn].
  The word KEY may be written before or after the name: [KEYF5] and [F5KEY] both press F5.
  A bracketed part that is neither a macro, a key nor a wait is typed as it is written.
  To type a plus sign, caret or percent sign, write it as a plain character, outside
  brackets.
)";

const char* const kRepeatsAndWaits = R"(
REPEATS

  A number after a blank presses the key that many times: [Tab 3] presses Tab three
  times. At most four digits; a count below 1 counts as 1. Repeats are understood when
  the account sends directly; otherwise [Tab 3] is typed as the text "Tab 3".

WAITS

  [WAIT] pauses half a second before the rest is typed.
  [WAIT=200] pauses for the given number of hundredths of a second (here two seconds).
  A wait presses no key.
)";

const char* const kMacroIntroduction = R"(
MACROS

  These are replaced by the fields of the account before anything is typed, in the order
  shown; text brought in by one macro is searched by the macros below it. The whole text is
  cut to 255 characters after the replacement.

)";

// Pads to width, or adds two blanks when the text already fills it, so the columns never touch.
// "Tab" at width 8 gets five blanks, while a 30-character name at width 26 gets two.
std::string padded(std::string text, std::size_t width) {
    text.append(text.size() < width ? width - text.size() : 2, ' ');
    return text;
}

// What a macro brings in, by the macro's text; a macro new to the engine shows its bare name.
std::string macroField(std::string_view macro) {
    static const std::map<std::string_view, std::string_view> kFields = {
        {"[PASSWORD]", "the password, deciphered"},
        {"[NAME]", "the login name"},
        {"[URL]", "the URL"},
        {"[SERVICE]", "the service"},
        {"[NOTES]", "the notes"},
        {"[MORENOTES]", "the more notes"},
    };
    if (const auto found = kFields.find(macro); found != kFields.end())
        return std::string(found->second);
    // A macro missing from the map shows its bracketed text without the brackets, so "[FOO]" gives
    // "the FOO field". This relies on the text having one bracket at each end.
    return "the " + std::string(macro.substr(1, macro.size() - 2)) + " field";
}

// What a key of the engine's table is, for the person reading the list.
std::string describe(const KeyName& key) {
    static const std::map<std::string_view, std::string_view> kDescriptions = {
        {"AST", "numeric pad *"},
        {"PLUS", "numeric pad +"},
        {"MINUS", "numeric pad -"},
        {"DECIMAL", "numeric pad decimal point"},
        {"SLASH", "numeric pad /"},
        {"BS", "Backspace"},
        {"TAB", "Tab"},
        {"ENTER", "Enter"},
        {"PAUSE", "Pause (pressed only when the account sends directly)"},
        {"CAPSLOCK", "Caps Lock"},
        {"ESC", "Escape"},
        {"SPACE", "Space bar"},
        {"PGUP", "Page Up"},
        {"PGDN", "Page Down"},
        {"END", "End"},
        {"HOME", "Home"},
        {"LEFT", "Left arrow"},
        {"UP", "Up arrow"},
        {"RIGHT", "Right arrow"},
        {"DOWN", "Down arrow"},
        {"PRINT", "Print Screen"},
        {"INSERT", "Insert"},
        {"DELETE", "Delete"},
    };
    const std::string& name = key.name;
    // The fixed table is tried first. The prefix rules below only see names that are not in it.
    if (const auto found = kDescriptions.find(name); found != kDescriptions.end())
        return std::string(found->second);
    // Mouse names are described by their numeric code, since the name alone says nothing about
    // which button.
    if (name.starts_with("MOUSE"))
        return "mouse button code " + std::to_string(key.code) + " (sent as a key, no click)";
    // For example, "PAD7" gives "numeric pad 7".
    if (name.starts_with("PAD"))
        return "numeric pad " + name.substr(3);
    // Any longer name starting with F that is not in the table counts as a function key, for
    // example "F5".
    if (name.size() > 1 && name[0] == 'F')
        return "function key " + name;
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return "letter " + name;
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return "digit " + name;
    // A name no rule matches gets an empty description, so its line shows the names only.
    return {};
}

void writeModifiers(std::ostream& out) {
    out << "\nMODIFIERS\n\n"
           "  Keys held down while the key is pressed are written before its name, as a sign\n"
           "  or as a word; a hyphen may separate them from the name:\n\n";
    for (const ModifierSyntax& modifier : modifierSyntax()) {
        const std::string sign(1, modifier.symbol);
        const std::string word(modifier.word);
        // Each modifier gets one row: its sign and word padded to 18 characters, then three
        // example forms of the same Tab press.
        out << "    " << padded(sign + "  or  " + word, 18) << "[" << sign << "Tab]  [" << word
            << "-Tab]  [" << word << "Tab]\n";
    }
    out << "\n  Modifiers combine in any order: [CtrlAlt-Delete], [^%Delete], [AltShift-Tab].\n"
           "  A modifier without a key, such as [+] or [Ctrl], holds that key and presses no\n"
           "  other.\n";
}

void writeMacros(std::ostream& out) {
    out << kMacroIntroduction;
    for (const SendMacro& macro : sendMacros()) {
        out << "    " << padded(std::string(macro.text), 16) << macroField(macro.text) << '\n';
    }
}

struct KeyLine {
    std::string names; // the key's names in table order, the usual one first
    std::string description;
};

// One line per key, aliases on the line of their key, in the order of the engine's table.
std::vector<KeyLine> keyLines() {
    // Keys sharing a code end up on one line. lineOfCode remembers the line index of a code's
    // first name, and emplace does not overwrite it, so later aliases join that line. Lines keep
    // the order in which codes first appear.
    std::vector<std::vector<const KeyName*>> keys;
    std::map<KeyCode, std::size_t> lineOfCode;
    for (const KeyName& name : keyNames()) {
        const auto [place, added] = lineOfCode.emplace(name.code, keys.size());
        if (added)
            keys.emplace_back();
        keys[place->second].push_back(&name);
    }
    std::vector<KeyLine> lines;
    for (const auto& names : keys) {
        KeyLine line;
        for (const KeyName* name : names) {
            if (!line.names.empty())
                line.names += kKeyNameSeparator;
            line.names += name->name;
        }
        // The description comes from the first name of the group, the usual one.
        line.description = describe(*names.front());
        lines.push_back(std::move(line));
    }
    return lines;
}

void writeKeyNames(std::ostream& out) {
    out << '\n' << kKeyNamesHeading << "\n\n";
    for (const KeyLine& key : keyLines()) {
        std::string line = "  " + padded(key.names, kNameColumn) + key.description;
        // Strips the trailing blanks that padding leaves when the description is empty.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

// Escapes the four characters that matter in HTML text and double-quoted attributes. Single quotes
// pass through unchanged.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string keyCodesText() {
    std::ostringstream out;
    out << kIntroduction;
    writeModifiers(out);
    out << kRepeatsAndWaits;
    writeMacros(out);
    writeKeyNames(out);
    return out.str();
}

std::string keyNamesHtml() {
    std::ostringstream out;
    out << "<table class=\"keys\">\n<tr><th>Names</th><th>Key</th></tr>\n";
    for (const KeyLine& key : keyLines())
        out << "<tr><td><code>" << escaped(key.names) << "</code></td><td>"
            << escaped(key.description) << "</td></tr>\n";
    out << "</table>\n";
    return out.str();
}

std::string modifiersHtml() {
    std::ostringstream out;
    out << "<table class=\"keys\">\n<tr><th>Key held</th><th>Sign</th><th>Word</th>"
           "<th>Examples</th></tr>\n";
    for (const ModifierSyntax& modifier : modifierSyntax()) {
        const std::string sign(1, modifier.symbol);
        const std::string word(modifier.word);
        out << "<tr><td>" << escaped(word) << "</td><td><code>" << escaped(sign)
            << "</code></td><td><code>" << escaped(word) << "</code></td><td><code>["
            << escaped(sign) << "Tab]</code>, <code>[" << escaped(word) << "-Tab]</code>, <code>["
            << escaped(word) << "Tab]</code></td></tr>\n";
    }
    out << "</table>\n";
    return out.str();
}

std::string macrosHtml() {
    std::ostringstream out;
    out << "<table class=\"keys\">\n<tr><th>Macro</th><th>Replaced by</th></tr>\n";
    for (const SendMacro& macro : sendMacros())
        out << "<tr><td><code>" << escaped(macro.text) << "</code></td><td>"
            << escaped(macroField(macro.text)) << "</td></tr>\n";
    out << "</table>\n";
    return out.str();
}

// Every occurrence of each mark is replaced by its table. The next search starts after the
// inserted HTML, so the inserted text is never searched again. A page without marks comes back
// unchanged, though all three tables are still built.
std::string keysHelpPage(std::string_view page) {
    const std::pair<std::string_view, std::string> parts[] = {
        {kKeyNamesMark, keyNamesHtml()},
        {kModifiersMark, modifiersHtml()},
        {kMacrosMark, macrosHtml()},
    };
    std::string out(page);
    for (const auto& [mark, html] : parts) {
        for (std::size_t at = out.find(mark); at != std::string::npos;
             at = out.find(mark, at + html.size()))
            out.replace(at, mark.size(), html);
    }
    return out;
}

} // namespace vn
