#pragma once

#include <string_view>

namespace vn {

// The collation of case-insensitive keys. Letters compare by a simple case fold (ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic capitals to their small letters); everything else by code
// point. Bytes that are not valid UTF-8 compare by their byte value after all code points.
// Stored indexes are ordered by this function: changing it changes the file format.
inline constexpr const char* kCaseInsensitiveCollationName = "VN_NOCASE";

char32_t foldLetterCase(char32_t codePoint);

int compareCaseInsensitive(std::string_view left, std::string_view right);

} // namespace vn
