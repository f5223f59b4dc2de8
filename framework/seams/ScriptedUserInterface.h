#pragma once

#include "framework/seams/UserInterface.h"

#include <deque>
#include <string>
#include <variant>
#include <vector>

namespace vn {

// A UserInterface for tests: answers come from a script given in advance, and everything that
// would have been shown is recorded. An unscripted message is answered with its default button,
// an unscripted dialog is cancelled; nothing ever waits for a person.
class ScriptedUserInterface : public UserInterface {
public:
    enum class Kind { Message, File, Font, Date };

    struct Shown {
        Kind kind = Kind::Message;
        std::string title;
        std::string text; // message text, or the initial path / date shown
        Icon icon = Icon::None;
        Buttons buttons = ButtonNone;
        Button defaultButton = ButtonNone;
    };

    void answerMessage(Button button) { m_messageAnswers.push_back(button); }
    void answerFile(std::optional<std::string> path) { m_fileAnswers.push_back(std::move(path)); }
    void answerFont(std::optional<FontChoice> font) { m_fontAnswers.push_back(std::move(font)); }
    void answerDate(std::optional<long> day) { m_dateAnswers.push_back(day); }

    const std::vector<Shown>& shown() const { return m_shown; }
    const Shown& last() const { return m_shown.back(); }
    void clearShown() { m_shown.clear(); }
    // Answers given in the script but never asked for.
    std::size_t unusedAnswers() const;

    Button message(const MessageRequest& request) override;
    std::optional<std::string> chooseFile(const FileRequest& request) override;
    std::optional<FontChoice> chooseFont(const std::string& title,
                                         const FontChoice& current) override;
    std::optional<long> pickDate(const std::string& title, long initialDay) override;

private:
    std::deque<Button> m_messageAnswers;
    std::deque<std::optional<std::string>> m_fileAnswers;
    std::deque<std::optional<FontChoice>> m_fontAnswers;
    std::deque<std::optional<long>> m_dateAnswers;
    std::vector<Shown> m_shown;
};

} // namespace vn
