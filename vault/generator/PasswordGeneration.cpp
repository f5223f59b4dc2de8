/*
 * Makes passwords for the Generate Password run, either from a word list read once out of the
 * Words table or from fixed character sets, and draws every random number through the RandomDraw
 * it was given. PasswordGeneration first works out the opening choices from the signed-in user's
 * record, then from the settings, then from a random fallback. generate() turns the choices into a
 * password through the password_rules functions and writes it into the Passwords record buffer and
 * onto the clipboard. storeDefaults() writes the choices back to the settings and to a freshly
 * read user record. Type names are mapped both ways through one table that holds the shown
 * spelling and the user-form spelling.
 */
#include "vault/generator/PasswordGeneration.h"

#include "data/settings/SettingsStore.h"
#include "framework/files/FileManager.h"
#include "framework/runtime/Random.h"
#include "framework/seams/Clipboard.h"
#include "framework/seams/UserInterface.h"
#include "vault/signin/UserDirectory.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace vn {
namespace {

// Both bounds are included in the random size used by the fallback opening choice and by Fast
// Generate.
constexpr long kFastSmallest = 6;
constexpr long kFastLargest = 12;
constexpr int kStoredOrder = -1;

constexpr const char* kLowerCase = "abcdefghijklmnopqrstuvwxyz";
constexpr const char* kLettersAndDigits =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
// Only the first 70 characters of this set are ever drawn: the letters, the digits and
// "!@#$%&*(". The rest is kept as it has always been stored.
constexpr const char* kAllCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                       "1234567890!@#$%&*()+=_-ABCDEFGHIJKLMNOP";
// Positions drawn in kAllCharacters run from 1 to 70, so only indexes 0 to 69 are ever read. The
// other types draw over their whole set: 26 lower-case letters, or 62 letters and digits.
constexpr std::size_t kAllCharactersDrawn = 70;

// These settings keys hold the defaults used when the user record holds none; openingChoices reads
// them and storeDefaults writes them.
constexpr const char* kSaveSize = "SaveSize";
constexpr const char* kSaveType = "SaveType";
constexpr const char* kSaveConcatenation = "SaveConc";

struct TypeNames {
    PasswordType type;
    const char* shown;
    const char* userForm;
};

// Each of the five PasswordType values has exactly one row here, which is what lets namesOf
// dereference its search result without a check. Only Concatenated Words has two different
// spellings.
constexpr std::array<TypeNames, 5> kTypeNames{{
    {PasswordType::Word, "Word", "Word"},
    {PasswordType::ConcatenatedWords, "Concatenated Words", "Concatenated Word"},
    {PasswordType::AlphabetOnly, "Alphabet Only", "Alphabet Only"},
    {PasswordType::Alphanumeric, "Alphanumeric", "Alphanumeric"},
    {PasswordType::AllCharacters, "All Characters", "All Characters"},
}};

const TypeNames& namesOf(PasswordType type) {
    return *std::find_if(kTypeNames.begin(), kTypeNames.end(),
                         [type](const TypeNames& names) { return names.type == type; });
}

// Keeps a requested size within 0 to kLargestPasswordSize, the width of the password fields: -5
// gives an empty password and 200 gives 128 characters.
long withinFieldWidth(long size) {
    return std::clamp(size, 0L, kLargestPasswordSize);
}

// Length is counted in bytes of the stored text; only a word of 4 to 7 can be part of a
// concatenated password.
bool joinable(const std::string& word) {
    return word.size() >= password_rules::kShortestJoinedWord &&
           word.size() <= password_rules::kLongestJoinedWord;
}

// A 1-based position in a list of count items, kept within the list whatever the source gives.
std::size_t drawPosition(const RandomDraw& draw, std::size_t count) {
    // Every caller passes a count above zero (a fixed set size, or a list already checked not to
    // be empty), so the lower bound of the clamp never exceeds the upper. A draw of 0 from a test
    // source becomes 1, and a draw past the end becomes the last position.
    const auto last = static_cast<long long>(count);
    return static_cast<std::size_t>(std::clamp(draw(1, last), 1LL, last));
}

// Draws positions until the word there can be joined. Once the draws have failed
// kConcatenatedAttempts times the word is drawn among the joinable ones, so that a list with
// few of them still ends.
std::string drawJoinable(const std::vector<std::string>& words,
                         const std::vector<std::string>& joinableWords, bool countFromEnd,
                         const RandomDraw& draw) {
    for (int attempt = 0; attempt < password_rules::kConcatenatedAttempts; ++attempt) {
        const std::size_t drawn = drawPosition(draw, words.size());
        // Counting from the end maps a draw of 1 to the last word: with 10 words, a draw of 3
        // gives position 8.
        const std::size_t position = countFromEnd ? words.size() - drawn + 1 : drawn;
        if (const std::string& word = words[position - 1]; joinable(word)) {
            return word;
        }
    }
    // joinableWords is never empty here, because concatenatedWords returns before any drawing when
    // it is.
    return joinableWords[drawPosition(draw, joinableWords.size()) - 1];
}

std::string joiner(const std::string& concatenation, const RandomDraw& draw) {
    // Only the exact names kPlusSign and kHyphen pick a sign. kNumber, a blank or any other text
    // gives one digit from 1 to 9.
    if (concatenation == kPlusSign) {
        return "+";
    }
    if (concatenation == kHyphen) {
        return "-";
    }
    return std::to_string(draw(1, 9));
}

} // namespace

RandomDraw systemRandomDraw() {
    return [](long long low, long long high) {
        // Forwards to randomBetween with both bounds included, as RandomDraw requires.
        return randomBetween(low, high);
    };
}

std::string passwordTypeName(PasswordType type) {
    return namesOf(type).shown;
}

std::string userFormTypeName(PasswordType type) {
    return namesOf(type).userForm;
}

std::optional<PasswordType> passwordTypeNamed(std::string_view name) {
    for (const TypeNames& names : kTypeNames) {
        // Both spellings are compared, so "Concatenated Word" and "Concatenated Words" each give
        // ConcatenatedWords; a blank name matches no row.
        if (name == names.shown || name == names.userForm) {
            return names.type;
        }
    }
    return std::nullopt;
}

namespace password_rules {

SecretText characters(PasswordType type, long size, const RandomDraw& draw) {
    std::string_view set = kAllCharacters;
    std::size_t drawn = kAllCharactersDrawn;
    // Any type other than AlphabetOnly and Alphanumeric takes the full set. make never sends Word
    // or ConcatenatedWords here.
    if (type == PasswordType::AlphabetOnly) {
        set = kLowerCase;
        drawn = set.size();
    } else if (type == PasswordType::Alphanumeric) {
        set = kLettersAndDigits;
        drawn = set.size();
    }
    // The string is sized first and each character is then overwritten by one draw: size 8 with
    // Alphanumeric makes 8 draws of positions 1 to 62.
    std::string password(static_cast<std::size_t>(withinFieldWidth(size)), ' ');
    for (char& character : password) {
        character = set[drawPosition(draw, drawn) - 1];
    }
    return SecretText(std::move(password));
}

WordPick wordOfSize(const std::vector<std::string>& words, long size, const RandomDraw& draw) {
    WordPick pick;
    if (words.empty()) {
        return pick;
    }
    // Each try overwrites pick.word. When none of the 250 draws matches, the caller still gets the
    // last word drawn, with matched left false.
    for (int attempt = 0; attempt < kWordAttempts; ++attempt) {
        pick.word = words[drawPosition(draw, words.size()) - 1];
        // The cast lets a negative or zero size be compared; such a size simply never matches.
        if (static_cast<long>(pick.word.size()) == size) {
            pick.matched = true;
            break;
        }
    }
    return pick;
}

std::optional<SecretText> concatenatedWords(const std::vector<std::string>& words,
                                            const std::string& concatenation,
                                            const RandomDraw& draw) {
    std::vector<std::string> joinableWords;
    // The joinable words are gathered first. Their count decides whether a password can be made at
    // all, and they supply the fallback draw in drawJoinable.
    std::copy_if(words.begin(), words.end(), std::back_inserter(joinableWords), joinable);
    if (joinableWords.empty()) {
        return std::nullopt;
    }
    // The first word is counted from the end of the list, the second from its start.
    std::string password = drawJoinable(words, joinableWords, true, draw);
    // The joiner comes between the two words, so for Number the digit takes one draw after the
    // first word's draws.
    password += joiner(concatenation, draw);
    password += drawJoinable(words, joinableWords, false, draw);
    return SecretText(std::move(password));
}

} // namespace password_rules

std::vector<std::string> readWordList(FileManager& words) {
    std::vector<std::string> list;
    if (words.open() != FileLevel::Ok) {
        return list; // already reported
    }
    RecordBuffer& record = words.record();
    // next() overwrites this shared buffer. The copy taken before the walk is put back afterwards,
    // whether or not the range could be set.
    const RecordBuffer kept = record;
    if (words.setRange(kStoredOrder) == FileLevel::Ok) {
        // The field index is looked up once, before the loop; each record's text is then copied
        // out of the buffer.
        const int word = record.field("W_:WORD");
        while (words.next() == FileLevel::Ok) {
            list.emplace_back(record.text(word));
        }
    }
    record = kept;
    // The table is closed again once the list is in memory; the list is not reread during the run.
    words.close();
    return list;
}

// m_words is filled in the initializer list from the services parameter, so the Words table is
// read while the object is being built.
PasswordGeneration::PasswordGeneration(const GeneratorServices& services, RandomDraw draw)
    : m_services(services), m_draw(std::move(draw)), m_words(readWordList(services.words)) {}

GeneratorChoices PasswordGeneration::openingChoices() {
    const RecordBuffer& user = m_services.users.record();
    GeneratorChoices choices;

    // A size that is not positive counts as none stored.
    choices.size = static_cast<long>(user.integer(user.field("U_:PASSWORDSIZE")));
    // Each source is tried only while the size is still not positive. A user value of 0 with a
    // setting of 10 gives 10; if both are 0, the size falls through to a draw of 6 to 12.
    if (choices.size <= 0) {
        choices.size = m_services.settings.readNumber(kSaveSize);
    }
    if (choices.size <= 0) {
        choices.size = static_cast<long>(m_draw(kFastSmallest, kFastLargest));
    }
    // Keeps any stored value within the spin's range: 2 becomes 3 and 200 becomes 128.
    choices.size = std::clamp(choices.size, kSmallestPasswordSize, kLargestPasswordSize);

    std::string type(user.text(user.field("U_:PASSWORDTYPE")));
    if (type.empty()) {
        type = m_services.settings.read(kSaveType);
    }
    // A blank type (neither source set) gives Alphanumeric. A non-blank name that matches no row
    // leaves type empty, and make then treats it as AllCharacters.
    choices.type = type.empty() ? PasswordType::Alphanumeric : passwordTypeNamed(type);

    // The concatenation is taken as stored and may stay blank; a blank later joins the words with
    // a digit.
    choices.concatenation = std::string(user.text(user.field("U_:CONCATENATIONTYPE")));
    if (choices.concatenation.empty()) {
        choices.concatenation = m_services.settings.read(kSaveConcatenation);
    }
    return choices;
}

GeneratorChoices PasswordGeneration::fastChoices(const GeneratorChoices& current) {
    GeneratorChoices choices = current;
    // Only size and type change, so Fast Generate keeps the concatenation the window shows.
    choices.size = static_cast<long>(m_draw(kFastSmallest, kFastLargest));
    choices.type = PasswordType::Alphanumeric;
    return choices;
}

bool PasswordGeneration::generate(const GeneratorChoices& choices) {
    // Both fields are blanked before anything is made, so a run that gives no password leaves them
    // empty rather than holding an earlier password.
    putPassword(SecretText());
    const std::optional<SecretText> password = make(choices);
    if (!password) {
        return false;
    }
    putPassword(*password);
    // The clipboard is set only on success, after the fields.
    m_services.clipboard.setText(password->str(), true);
    return true;
}

std::optional<SecretText> PasswordGeneration::make(const GeneratorChoices& choices) {
    // An empty type falls back to AllCharacters here.
    const PasswordType type = choices.type.value_or(PasswordType::AllCharacters);
    switch (type) {
    case PasswordType::Word: {
        if (m_words.empty()) {
            warn("Warning", "There are no words in the database - no password has been made.");
            return std::nullopt;
        }
        password_rules::WordPick pick = password_rules::wordOfSize(m_words, choices.size, m_draw);
        // A size with no matching word still produces a password: after the warning, the last word
        // drawn is used.
        if (!pick.matched) {
            warn("Warning", "There are no words that size in the database - a random word has "
                            "been picked.");
        }
        return SecretText(std::move(pick.word));
    }
    case PasswordType::ConcatenatedWords: {
        if (m_words.empty()) {
            warn("", "Don't delete things!");
            return std::nullopt;
        }
        auto password = password_rules::concatenatedWords(m_words, choices.concatenation, m_draw);
        // concatenatedWords gives nothing only when the list has no word of 4 to 7 characters; the
        // empty result is then returned after the warning.
        if (!password) {
            warn("Warning", "There are no words of 4 to 7 characters in the database - no "
                            "password has been made.");
        }
        return password;
    }
    default:
        // AlphabetOnly, Alphanumeric and AllCharacters all reach characters, which picks the set
        // from the type.
        return password_rules::characters(type, choices.size, m_draw);
    }
}

void PasswordGeneration::putPassword(const SecretText& password) {
    RecordBuffer& record = m_services.passwords.record();
    // Both fields get the same bytes, so the confirmation always matches the password.
    record.setBytes(record.field("P_:PASSWORD"), password.str());
    record.setBytes(record.field("P_:CONFIRMPASSWORD"), password.str());
}

void PasswordGeneration::storeDefaults(const GeneratorChoices& choices) {
    // An empty type is stored as a blank, which openingChoices reads back as nothing stored. The
    // settings keep the shown name and the user record keeps the user-form name; passwordTypeNamed
    // accepts either one.
    const std::string type = choices.type ? passwordTypeName(*choices.type) : std::string();
    SettingsStore& settings = m_services.settings;
    settings.writeNumber(choices.size, kSaveSize);
    settings.write(type, kSaveType);
    settings.write(choices.concatenation, kSaveConcatenation);
    // The settings are written first, so they hold the choices even when the user record cannot be
    // updated.
    storeUserDefaults(choices);
}

void PasswordGeneration::storeUserDefaults(const GeneratorChoices& choices) {
    FileManager& users = m_services.users;
    RecordBuffer& user = users.record();
    // The name is read from the buffer as it stands, before the table is opened and the record
    // loaded again.
    const std::string name(user.text(user.field("U_:NAME")));
    if (name.empty()) {
        return; // no one signed in: the settings keep the choices
    }
    if (users.open() != FileLevel::Ok) {
        return; // already reported
    }
    // The buffer is copied before the load so that a failed load can restore the signed-in user's
    // fields.
    const RecordBuffer kept = user;
    if (!user_directory::load(users, name, true)) {
        user = kept;
        warn("Warning", "The user \"" + name +
                            "\" no longer exists - the password defaults have not been saved.");
    } else {
        // Only the three generator fields are changed on the freshly loaded record before update
        // writes it.
        user.setInteger(user.field("U_:PASSWORDSIZE"), choices.size);
        user.setText(user.field("U_:PASSWORDTYPE"),
                     choices.type ? userFormTypeName(*choices.type) : std::string());
        user.setText(user.field("U_:CONCATENATIONTYPE"), choices.concatenation);
        users.update(); // a failure is reported by the file manager
    }
    // Close is reached on both branches once open has succeeded.
    users.close();
}

void PasswordGeneration::warn(const std::string& title, const std::string& text) {
    // Every warning uses the exclamation icon, with ButtonOk in both button places.
    m_services.ui.message({title, text, Icon::Exclamation, ButtonOk, ButtonOk});
}

} // namespace vn
