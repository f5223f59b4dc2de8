/*
 * Each method records what would have been shown in m_shown, then hands out the oldest queued
 * answer of its own kind. Answers are used first in, first out per kind, and kinds never take each
 * other's answers.
 */
#include "framework/seams/ScriptedUserInterface.h"

namespace vn {

std::size_t ScriptedUserInterface::unusedAnswers() const {
    return m_messageAnswers.size() + m_fileAnswers.size() + m_fontAnswers.size() +
           m_dateAnswers.size();
}

Button ScriptedUserInterface::message(const MessageRequest& request) {
    m_shown.push_back({Kind::Message, request.title, request.text, request.icon, request.buttons,
                       request.defaultButton});
    // With no scripted answer left, the request's own default button is returned.
    if (m_messageAnswers.empty())
        return request.defaultButton;
    Button answer = m_messageAnswers.front();
    m_messageAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedUserInterface::chooseFile(const FileRequest& request) {
    // Dialog records fill only title and text; their icon and buttons stay at the None defaults.
    m_shown.push_back({Kind::File, request.title, request.initialPath});
    if (m_fileAnswers.empty())
        return std::nullopt;
    auto answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    return answer;
}

std::optional<FontChoice> ScriptedUserInterface::chooseFont(const std::string& title,
                                                            const FontChoice& current) {
    m_shown.push_back({Kind::Font, title, current.family});
    if (m_fontAnswers.empty())
        return std::nullopt;
    auto answer = m_fontAnswers.front();
    m_fontAnswers.pop_front();
    return answer;
}

std::optional<long> ScriptedUserInterface::pickDate(const std::string& title, long initialDay) {
    // The initial day is recorded as its decimal number in the text field.
    m_shown.push_back({Kind::Date, title, std::to_string(initialDay)});
    if (m_dateAnswers.empty())
        return std::nullopt;
    auto answer = m_dateAnswers.front();
    m_dateAnswers.pop_front();
    return answer;
}

} // namespace vn
