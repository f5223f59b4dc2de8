#pragma once

#include "framework/runtime/SecureWipe.h"
#include "vault/generator/GeneratePassword.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vn {

class RecordBuffer;

// A whole number between the two bounds, both included. The generator draws through this so
// that tests can decide the draws; the program uses the system's cryptographic source.
using RandomDraw = std::function<long long(long long low, long long high)>;
RandomDraw systemRandomDraw();

enum class PasswordType { Word, ConcatenatedWords, AlphabetOnly, Alphanumeric, AllCharacters };

// The range of the size spin; the password fields hold 128 characters.
inline constexpr long kSmallestPasswordSize = 3;
inline constexpr long kLargestPasswordSize = 128;

// "Word", "Concatenated Words", "Alphabet Only", "Alphanumeric", "All Characters".
std::string passwordTypeName(PasswordType type);
// The name the user form keeps for the type: it lists "Concatenated Word", so that value is
// what a user record must hold for the form to show it.
std::string userFormTypeName(PasswordType type);
// Either spelling of the concatenated type is accepted; blank or unknown names give nothing.
std::optional<PasswordType> passwordTypeNamed(std::string_view name);

// The joiner names; any other value (blank included) joins with a random digit.
inline constexpr const char* kPlusSign = "Plus Sign";
inline constexpr const char* kHyphen = "Hyphen";
inline constexpr const char* kNumber = "Number";

struct GeneratorChoices {
    long size = 0;
    std::optional<PasswordType> type;
    std::string concatenation; // may stay blank
    bool operator==(const GeneratorChoices&) const = default;
};

// The rules of making one password, free of any table or window.
namespace password_rules {

inline constexpr int kWordAttempts = 250;
// Draws per word of a concatenated password before the suitable words are picked from directly.
inline constexpr int kConcatenatedAttempts = 1000;
inline constexpr std::size_t kShortestJoinedWord = 4;
inline constexpr std::size_t kLongestJoinedWord = 7;

// size characters drawn from the type's set (Alphabet Only, Alphanumeric, and All Characters
// for every other type). The size is kept within 0 to 128.
SecretText characters(PasswordType type, long size, const RandomDraw& draw);

struct WordPick {
    std::string word;     // the last word drawn; blank for an empty list
    bool matched = false; // its length equals the size wanted
};
// Up to 250 draws of a word by position, stopping at the first of the wanted length.
WordPick wordOfSize(const std::vector<std::string>& words, long size, const RandomDraw& draw);

// Word, joiner, word, each word of 4 to 7 characters. Nothing when the list holds no such word.
std::optional<SecretText> concatenatedWords(const std::vector<std::string>& words,
                                            const std::string& concatenation,
                                            const RandomDraw& draw);

} // namespace password_rules

// One run of "Generate Password" on the vault's tables: the opening defaults, the generation
// into the Passwords record buffer and the clipboard, and storing the chosen defaults. The word
// list is read once, when the run starts, and the Words table is closed again.
class PasswordGeneration {
public:
    explicit PasswordGeneration(const GeneratorServices& services,
                                RandomDraw draw = systemRandomDraw());

    const std::vector<std::string>& words() const { return m_words; }

    // The user's defaults, then the settings, then a random size of 6 to 12 and Alphanumeric.
    GeneratorChoices openingChoices();
    // A random size of 6 to 12 and Alphanumeric; the concatenation is kept.
    GeneratorChoices fastChoices(const GeneratorChoices& current);

    // Makes the password and puts it into P_:PASSWORD and P_:CONFIRMPASSWORD and on the
    // clipboard. False when the word list gave no password: the person has been told, both
    // fields are blank and the clipboard is left alone.
    bool generate(const GeneratorChoices& choices);

    // Keeps the choices in the settings and in the current user's record, read again for the
    // change so that what another station stored meanwhile is not overwritten unseen.
    void storeDefaults(const GeneratorChoices& choices);

private:
    std::optional<SecretText> make(const GeneratorChoices& choices);
    void putPassword(const SecretText& password);
    void storeUserDefaults(const GeneratorChoices& choices);
    void warn(const std::string& title, const std::string& text);

    GeneratorServices m_services;
    RandomDraw m_draw;
    std::vector<std::string> m_words;
};

// The words in the order the records are stored; the Words record buffer is left as it was.
std::vector<std::string> readWordList(FileManager& words);

} // namespace vn
