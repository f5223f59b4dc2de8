#pragma once

// Helpers shared by the fuzz targets: invariant checks that stop the run, a reader that takes
// the input apart into numbers and texts, texts in heap blocks of their exact size (so that a
// read past the end trips the address checks), and a private folder for targets that need files.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sanitizer/common_interface_defs.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace vn::fuzz {

// An invariant that does not hold is a finding like a crash: report it and stop.
#define VN_FUZZ_CHECK(condition)                                                                   \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "invariant failed at %s:%d: %s\n", __FILE__, __LINE__,            \
                         #condition);                                                              \
            vn::fuzz::removeScratchFolder();                                                       \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Takes the fuzz input apart from the front; reads past the end give zeros and empty texts.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_rest(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return m_rest.empty(); }
    std::uint8_t byte() {
        if (m_rest.empty())
            return 0;
        const auto value = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return value;
    }
    // A text whose length (at most maxLength) comes from the input first.
    std::string_view text(std::size_t maxLength = 255) {
        const std::size_t wanted = byte() % (maxLength + 1);
        return take(wanted);
    }
    // Everything up to the next NUL byte (consumed), or the rest.
    std::string_view untilNul() {
        const std::size_t end = m_rest.find('\0');
        const std::string_view part = m_rest.substr(0, end);
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        return part;
    }
    std::string_view take(std::size_t length) {
        const std::string_view part = m_rest.substr(0, length);
        m_rest.remove_prefix(part.size());
        return part;
    }
    std::string_view rest() {
        const std::string_view part = m_rest;
        m_rest = {};
        return part;
    }

private:
    std::string_view m_rest;
};

// A copy of a text in a heap block of exactly its size: the view ends where the block ends.
class ExactCopy {
public:
    explicit ExactCopy(std::string_view text)
        : m_bytes(text.empty() ? nullptr : new char[text.size()]), m_size(text.size()) {
        if (m_size != 0)
            std::copy(text.begin(), text.end(), m_bytes.get());
    }
    std::string_view view() const { return {m_bytes.get(), m_size}; }

private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size;
};

// The scratch folder once made; never destroyed, so that removal at exit still has the name.
inline std::filesystem::path* madeScratchFolder = nullptr;

inline void removeScratchFolder() {
    if (madeScratchFolder == nullptr)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(*madeScratchFolder, ignored);
}

// Scratch folders of processes that no longer run (a crash, a timeout or a kill ends a run
// without its clean-up): "vn-fuzz-<pid>-...".
inline void removeAbandonedScratchFolders(const std::filesystem::path& base) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(base, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("vn-fuzz-", 0) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + 8, nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ignored);
    }
}

// A folder of this process's own, made on first use (in /dev/shm when there is one, so that
// the many small writes and syncs stay in memory) and removed with everything in it when the
// process ends, also after a finding.
inline const std::filesystem::path& scratchFolder() {
    if (madeScratchFolder == nullptr) {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        removeAbandonedScratchFolders(base);
        std::string pattern =
            (base / ("vn-fuzz-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        madeScratchFolder = new std::filesystem::path(pattern);
        std::atexit(removeScratchFolder);
        __sanitizer_set_death_callback(removeScratchFolder);
    }
    return *madeScratchFolder;
}

// Removes everything a run left in the scratch folder, so runs start alike and nothing piles up.
inline void emptyScratchFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

// Names in the scratch folder, sorted.
inline std::vector<std::string> scratchNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace vn::fuzz
