/*
 * Turns command-line words into a BackupCommand. A help word ends parsing at once; BACKUP=,
 * --restore and --list pick the mode and archive, and only one of them may be given. Data= sets
 * the folder, another word starting with '-' is an error, and any other non-blank word is a
 * pattern. Parsing stops at the first error and the command is returned with it.
 */
#include "tools/backup/engine/BackupCommand.h"

#include <algorithm>
#include <cctype>

namespace vn::backup {
namespace {

// The value of "keyword=..." when word starts so, letter case ignored.
bool keywordValue(const std::string& word, const std::string& keyword, std::string& value) {
    // The word must be longer than the keyword with '=' right after it, so "BACKUP" alone is not a
    // keyword, while "BACKUP=" passes with an empty value.
    if (word.size() <= keyword.size() || word[keyword.size()] != '=')
        return false;
    // Only the keyword part is compared, letter by letter without regard to case, so "backup=x"
    // and "Backup=x" both match.
    const bool same = std::equal(keyword.begin(), keyword.end(), word.begin(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) ==
               std::toupper(static_cast<unsigned char>(b));
    });
    if (same)
        value = word.substr(keyword.size() + 1);
    return same;
}

} // namespace

const char* backupUsage() {
    return "Usage:\n"
           "  vnbackup [Data=<folder>] [<pattern>...]          open the backup window\n"
           "  vnbackup [Data=<folder>] BACKUP=<archive> [<pattern>...]\n"
           "                                                   back the folder up\n"
           "  vnbackup [Data=<folder>] --restore <archive>     restore the folder\n"
           "  vnbackup --list <archive>                        list an archive\n"
           "The folder is the current directory unless Data= names one; patterns choose the\n"
           "record files (default *.TPS). The exit status is 0 only on success.\n";
}

BackupCommand parseBackupCommand(const std::vector<std::string>& words) {
    BackupCommand command;
    // Repeating the same mode is allowed and the last archive wins; a different mode after one was
    // set is an error. The mode and archive are still stored, but the loop then stops.
    const auto setMode = [&](BackupCommand::Mode mode, const std::string& archive) {
        if (command.mode != BackupCommand::Mode::Window && command.mode != mode)
            command.error = "Only one of BACKUP=, --restore and --list can be given.";
        command.mode = mode;
        command.archive = archive;
        if (archive.empty())
            command.error = "No archive was named.";
    };
    // Words after the first error are never looked at.
    for (std::size_t i = 0; i < words.size() && command.error.empty(); ++i) {
        const std::string& word = words[i];
        std::string value;
        // Help wins only if it comes before any error.
        if (word == "--help" || word == "-h") {
            command.mode = BackupCommand::Mode::Help;
            return command;
        }
        if (word == "--restore" || word == "--list") {
            if (i + 1 >= words.size()) {
                command.error = word + " needs the archive's name.";
                break;
            }
            // The pre-increment consumes the archive name, so a name starting with '-' is not
            // taken as an option.
            setMode(word == "--list" ? BackupCommand::Mode::List : BackupCommand::Mode::Restore,
                    words[++i]);
        } else if (keywordValue(word, "BACKUP", value)) {
            setMode(BackupCommand::Mode::Backup, value);
        } else if (keywordValue(word, "DATA", value)) {
            command.folder = value;
            if (value.empty())
                command.error = "Data= names no folder.";
        } else if (!word.empty() && word.front() == '-') {
            command.error = "Unknown option " + word + ".";
        } else if (!word.empty()) {
            command.patterns.push_back(word);
        }
    }
    return command;
}

} // namespace vn::backup
