#pragma once

namespace vn {

// What a file or relation manager operation ends with. The user has already been told about a
// failure; the caller only decides what to do next.
enum class FileLevel {
    Ok,     // done
    Failed, // not done, handled: record not added, end of file, user declined, message shown
    Fatal,  // the program cannot go on (normally the fatal message has ended it already)
};

} // namespace vn
