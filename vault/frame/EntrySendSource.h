#pragma once

#include "send/monitor/SendSource.h"

#include <span>
#include <string>
#include <string_view>

namespace vn {

class RecordBuffer;

// A deciphered password field: up to its first NUL, without trailing blanks.
std::string_view plainPassword(std::span<const char> field);

// What a send needs of a password entry whose password fields the record buffer holds
// deciphered. The field views point into the buffer, which must outlive the source.
SendSource sendSourceOf(const RecordBuffer& entry, const std::string& user);

} // namespace vn
