#pragma once

#include <string>
#include <vector>

namespace vn {

// A Windows-style INI file: [Section] headers and Key=Value lines. Sections and keys match
// without regard to letter case; comments, blank lines and unknown entries are kept as they
// are when the file is written back.
class IniFile {
public:
    explicit IniFile(std::string path);

    const std::string& path() const { return m_path; }
    // Reads the file again; a missing file reads as empty. False when it exists but cannot be
    // read.
    bool load();
    // Writes the file through a temporary file and a rename, so a crash never leaves half a
    // file behind. False (and the old file untouched) when it cannot be written.
    bool save() const;

    std::string value(const std::string& section, const std::string& key,
                      const std::string& fallback = {}) const;
    void setValue(const std::string& section, const std::string& key, const std::string& value);

    // One-shot access: load, read or change, save.
    static std::string read(const std::string& path, const std::string& section,
                            const std::string& key, const std::string& fallback = {});
    static bool write(const std::string& path, const std::string& section, const std::string& key,
                      const std::string& value);

private:
    struct Line {
        std::string text;    // the line as it stands in the file
        std::string section; // the section the line belongs to
        std::string key;     // blank unless the line is Key=Value
    };
    std::string m_path;
    std::vector<Line> m_lines;
};

} // namespace vn
