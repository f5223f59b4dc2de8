/*
 * Writes and reads the archive's table of contents as text. formatManifest emits the header, a
 * created line and one tab-separated file line per entry. parseManifest reads the same layout
 * back: it checks every field, refuses a name that appears twice, and returns nothing with a
 * reason when any check fails. isPlainFileName is shared with the data-folder listing and screens
 * every name read from an archive.
 */
#include "tools/backup/engine/Manifest.h"

#include <charconv>
#include <set>
#include <sstream>

namespace vn::backup {
namespace {

constexpr const char* kHeader = "Varnolt backup 1";

std::vector<std::string> splitTabs(const std::string& line, std::size_t parts) {
    // The name is the last field and may hold anything but tabs and line ends.
    std::vector<std::string> fields;
    std::size_t start = 0;
    // At most parts-1 tabs are split on, so any later tabs stay in the last field. With fewer tabs
    // there are fewer fields: "a\tb" with parts 6 yields two fields, which parseManifest rejects
    // by count.
    while (fields.size() + 1 < parts) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos)
            break;
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

template <typename Number> bool readNumber(const std::string& text, Number& value) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    // Trailing text such as "12x" fails the last == end test; a value out of range, a leading '+'
    // and, for the unsigned size, a leading '-' all set an error.
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end;
}

bool isHexDigest(const std::string& text) {
    if (text.size() != 64)
        return false;
    for (const char c : text) {
        // Upper-case digits are refused, so a digest must be stored in lower case to be read back.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace

const ManifestEntry* Manifest::find(const std::string& name) const {
    for (const ManifestEntry& entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

bool isPlainFileName(const std::string& name) {
    // The 255 limit counts bytes. The comparison with kManifestName is exact, so "manifest.txt"
    // passes.
    if (name.empty() || name.size() > 255 || name == kManifestName || name.front() == '.')
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes, DEL, '/', '\\' and ':' are refused; bytes 0x80 and above pass, so UTF-8
        // names are kept.
        if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

std::string formatManifest(const Manifest& manifest) {
    std::ostringstream text;
    text << kHeader << '\n' << "created\t" << manifest.created << '\n';
    for (const ManifestEntry& entry : manifest.entries) {
        text << "file\t" << (entry.kind == FileKind::Database ? "database" : "plain") << '\t'
             << entry.size << '\t' << entry.sha256 << '\t' << entry.modified << '\t' << entry.name
             << '\n';
    }
    return text.str();
}

std::optional<Manifest> parseManifest(const std::string& text, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    // Only an exact first line is accepted; a trailing carriage return on it fails the test.
    if (!std::getline(lines, line) || line != kHeader) {
        error = "The archive was not made by this backup utility, or by a newer version of it.";
        return std::nullopt;
    }
    Manifest manifest;
    bool sawCreated = false;
    std::set<std::string> names;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        // A later created line overwrites an earlier one. A bad number leaves sawCreated false and
        // ends the loop, and the check after the loop turns that into the damaged-table error.
        if (line.rfind("created\t", 0) == 0) {
            sawCreated = readNumber(line.substr(8), manifest.created);
            if (!sawCreated)
                break;
            continue;
        }
        const std::vector<std::string> fields = splitTabs(line, 6);
        ManifestEntry entry;
        const bool good = fields.size() == 6 && fields[0] == "file" &&
                          (fields[1] == "database" || fields[1] == "plain") &&
                          readNumber(fields[2], entry.size) && isHexDigest(fields[3]) &&
                          readNumber(fields[4], entry.modified) && isPlainFileName(fields[5]);
        if (!good) {
            error = "The archive's table of contents is damaged.";
            return std::nullopt;
        }
        entry.kind = fields[1] == "database" ? FileKind::Database : FileKind::Plain;
        entry.sha256 = fields[3];
        entry.name = fields[5];
        // insert reports false for a name already seen.
        if (!names.insert(entry.name).second) {
            error = "The archive's table of contents names " + entry.name + " twice.";
            return std::nullopt;
        }
        manifest.entries.push_back(std::move(entry));
    }
    // A table without a created line is refused even when all its file lines are good; one with no
    // file lines passes here.
    if (!sawCreated) {
        error = "The archive's table of contents is damaged.";
        return std::nullopt;
    }
    return manifest;
}

} // namespace vn::backup
