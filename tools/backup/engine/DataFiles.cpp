/*
 * Lists the files of one folder that a backup copies. It reads the folder's entries and drops
 * names that isPlainFileName rejects and the database library's side files. It keeps only regular
 * files, judged by lstat, and tags each as a database when it matches one of the given patterns,
 * or as plain when it matches one of the two settings names. The list is sorted by name.
 */
#include "tools/backup/engine/DataFiles.h"

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace vn::backup {
namespace {

// The window places and list layouts of the two programs.
constexpr const char* kSettingsFiles[] = {"POSITION.INI", "VNMON.INI"};

// The database library's own side files: journals come and go with transactions.
bool isSideFile(const std::string& name) {
    // A name that is only the suffix, such as "-wal", is not taken as a side file, because the
    // name must be longer than the suffix.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string end = suffix;
        if (name.size() > end.size() &&
            name.compare(name.size() - end.size(), end.size(), end) == 0)
            return true;
    }
    // A name holding "-mj" anywhere counts as a side file, not only when it ends with it.
    return name.find("-mj") != std::string::npos;
}

} // namespace

bool matchesPattern(const std::string& pattern, const std::string& name) {
    // FNM_CASEFOLD lets "*.TPS" match "data.tps"; FNM_PERIOD stops * or ? from matching a leading
    // dot. Any nonzero fnmatch result, errors included, counts as no match.
    return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0;
}

std::vector<DataFile> dataFilesOf(const std::string& folder,
                                  const std::vector<std::string>& databasePatterns) {
    std::vector<DataFile> files;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return files;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isPlainFileName(name) || isSideFile(name))
            continue;
        struct stat info {};
        // lstat rather than stat: a symbolic link reports its own type, so it fails S_ISREG and is
        // skipped.
        if (::lstat((folder + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const bool database =
            std::any_of(databasePatterns.begin(), databasePatterns.end(),
                        [&](const std::string& p) { return matchesPattern(p, name); });
        const bool settings = std::any_of(std::begin(kSettingsFiles), std::end(kSettingsFiles),
                                          [&](const char* s) { return matchesPattern(s, name); });
        // A name that matches both a database pattern and a settings name is filed as Database.
        if (database)
            files.push_back({name, FileKind::Database});
        else if (settings)
            files.push_back({name, FileKind::Plain});
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end(),
              [](const DataFile& a, const DataFile& b) { return a.name < b.name; });
    return files;
}

} // namespace vn::backup
