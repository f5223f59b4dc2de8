/*
 * Keeps an INI file as a list of lines, each tagged with the section it falls in and, for
 * Key=Value lines, its trimmed key, so that edits touch only one line and everything else is
 * written back unchanged. load fills the list from disk, value scans it for the first matching
 * entry, and setValue rewrites or inserts one line. save writes the whole list to a temporary
 * file, then renames that over the original. read and write wrap one load with one lookup, or with
 * one change followed by a save.
 */
#include "framework/runtime/IniFile.h"

#include "framework/runtime/PrivateFiles.h"
#include "framework/runtime/Utf8.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vn {

IniFile::IniFile(std::string path) : m_path(std::move(path)) {
    load();
}

bool IniFile::load() {
    m_lines.clear();
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return access(m_path.c_str(), F_OK) != 0;
    std::string section;
    std::string text;
    while (std::getline(in, text)) {
        // Strips the CR of CRLF endings so keys and values never end in it; save writes CRLF back
        // on every line.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const std::string trimmed = trim(text);
        // Every line is kept, comments and blanks included, tagged with the section in force; a
        // header line takes its own new section.
        Line line{text, section, {}};
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            section = trim(trimmed.substr(1, trimmed.size() - 2));
            line.section = section;
        } else if (!trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '#') {
            // A line with no '=' keeps an empty key and is never matched as an entry.
            if (const auto eq = trimmed.find('='); eq != std::string::npos)
                line.key = trim(trimmed.substr(0, eq));
        }
        m_lines.push_back(std::move(line));
    }
    return true;
}

bool IniFile::save() const {
    const std::string temporary = m_path + ".tmp";
    std::string text;
    for (const Line& line : m_lines)
        text += line.text + "\r\n";
    // A new file is the owner's alone; one that exists keeps the mode its owner gave it.
    ::unlink(temporary.c_str());
    const int fd = createPrivateFile(temporary);
    if (fd < 0)
        return false;
    struct stat existing {};
    if (::stat(m_path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
    std::string_view rest = text;
    while (!rest.empty()) {
        // write may take only part of the buffer, so it loops. An interrupted call is retried; any
        // other error or a zero write stops with bytes left in rest, and the save then fails.
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(fd) != 0 || !rest.empty()) {
        std::remove(temporary.c_str());
        return false;
    }
    // The old file is replaced only after the temporary is fully written and closed; on failure
    // the temporary is removed.
    if (std::rename(temporary.c_str(), m_path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::string IniFile::value(const std::string& section, const std::string& key,
                           const std::string& fallback) const {
    // When a key appears more than once in a section, the first one wins; section and key both
    // match regardless of letter case.
    for (const Line& line : m_lines) {
        if (!line.key.empty() && equalsIgnoreCase(line.section, section) &&
            equalsIgnoreCase(line.key, key)) {
            const auto eq = line.text.find('=');
            // The value is the raw text after the first '=', trimmed, so "Name = a=b" gives "a=b".
            return trim(line.text.substr(eq + 1));
        }
    }
    return fallback;
}

void IniFile::setValue(const std::string& section, const std::string& key,
                       const std::string& value) {
    // Line breaks would split the entry into lines of their own.
    std::string clean = value;
    for (char& c : clean)
        if (c == '\r' || c == '\n')
            c = ' ';
    // Both start at the end as a "not seen" mark; lastInSection stays there when the section holds
    // only blank lines.
    std::size_t firstInSection = m_lines.size();
    std::size_t lastInSection = m_lines.size();
    bool sectionFound = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        Line& line = m_lines[i];
        if (!equalsIgnoreCase(line.section, section))
            continue;
        if (!sectionFound)
            firstInSection = i;
        sectionFound = true;
        if (!trim(line.text).empty())
            lastInSection = i;
        // An existing entry is rewritten in place with its stored key spelling, dropping any
        // spaces around '='.
        if (!line.key.empty() && equalsIgnoreCase(line.key, key)) {
            line.text = line.key + "=" + clean;
            return;
        }
    }
    Line entry{key + "=" + clean, section, key};
    if (!sectionFound) {
        // Adds a blank separator line before the new header when the file ends in text.
        if (!m_lines.empty() && !trim(m_lines.back().text).empty())
            m_lines.push_back({"", m_lines.back().section, {}});
        m_lines.push_back({"[" + section + "]", section, {}});
        m_lines.push_back(std::move(entry));
        return;
    }
    // After the section's last non-blank line; the unnamed section before the first header can
    // hold blank lines only, and then the entry opens it.
    const std::size_t at = lastInSection < m_lines.size() ? lastInSection + 1 : firstInSection;
    // Example: lines "[A]", "x=1", "", "[B]" with section A give lastInSection 1, so the entry
    // goes in at 2, ahead of the blank line and "[B]".
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

std::string IniFile::read(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& fallback) {
    return IniFile(path).value(section, key, fallback);
}

bool IniFile::write(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value) {
    IniFile file(path);
    file.setValue(section, key, value);
    return file.save();
}

} // namespace vn
