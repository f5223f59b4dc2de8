#pragma once

#include "framework/messages/MessageTable.h"
#include "framework/runtime/RuntimeErrors.h"
#include "framework/seams/UserInterface.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vn {

class Halt;

// What a thrown message answers: the file managers act on it.
enum MessageResult : int {
    ResultGoOn = 0,     // shown and acknowledged, or a question answered Yes
    ResultFatal = 3,    // never seen by the caller: the program ends
    ResultDeclined = 4, // a question answered No
    ResultNoticed = 5,  // a notice was shown
};

// The numbered messages of both programs: fills placeholders from the context that callers
// set and from the runtime's current errors, shows the message as its kind demands, and ends
// the program for a fatal one. One manager serves every thread of a program.
class MessageManager {
public:
    static constexpr std::size_t kWorkingLimit = 2000;

    MessageManager(UserInterface& ui, Halt& halt);

    void add(const MessageEntry& entry);
    void add(const std::vector<MessageEntry>& entries);
    // False (and nothing added) when the packed list is malformed.
    bool addPacked(const std::uint8_t* data, std::size_t size);

    // Context for "%File", "%Field" and "%Message"; stored without trailing blanks, 255 bytes.
    void setFile(const std::string& name);
    void setField(const std::string& name);
    void setMessageText(const std::string& text);

    int throwMessage(int number);
    int throwWithText(const std::string& text, int number);
    int throwFile(int number, const std::string& tableName);
    // The message with the caller's buttons instead of its kind's, icon question.
    Button message(int number, Buttons buttons, Button defaultButton);

    // The text of the entry with its placeholders filled from the given errors; exposed so the
    // rules can be checked without showing anything.
    std::string expandedText(int number, const ErrorSnapshot& errors) const;

private:
    struct Found {
        const MessageEntry* entry = nullptr;
        const MessageEntry* previous = nullptr;
    };
    Found find(int number) const;
    std::string expand(const Found& found, const ErrorSnapshot& errors) const;
    MessageEntry unknownEntry(int number) const;
    MessageEntry resolved(int number, const ErrorSnapshot& errors) const;
    MessageEntry prepared(int number) const;

    UserInterface& m_ui;
    Halt& m_halt;
    mutable std::mutex m_mutex;
    std::vector<MessageEntry> m_entries;
    std::string m_file;
    std::string m_field;
    std::string m_message;
};

// The text "%ErrorText" stands for: the driver's text and code after a driver error (90),
// otherwise the runtime's text and code.
std::string errorTextOf(const ErrorSnapshot& errors);

// Fills the placeholders of a message text. Each placeholder is replaced where it stands, in
// any letter case; the scan goes on after the inserted value, so a value that contains a
// placeholder is shown as it is and never expanded again. The result is cut at the limit.
struct PlaceholderValues {
    std::string fileErrorCode, fileError, file, errorCode, errorText, error, message, field,
        procedure, previous;
};
std::string fillPlaceholders(const std::string& text, const PlaceholderValues& values,
                             std::size_t limit);

} // namespace vn
