#pragma once

#include <string>
#include <sys/stat.h>

namespace vn::test {

// The permission bits of path; 07777 + 1 when it cannot be read, so no mode matches by chance.
inline unsigned modeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777U : 010000U;
}

// A usual, permissive umask (022) for the test's span, so that a file left to the umask comes
// out group- and world-readable and shows up.
class UsualUmask {
public:
    UsualUmask() : m_previous(::umask(022)) {}
    ~UsualUmask() { ::umask(m_previous); }
    UsualUmask(const UsualUmask&) = delete;
    UsualUmask& operator=(const UsualUmask&) = delete;

private:
    mode_t m_previous;
};

} // namespace vn::test
