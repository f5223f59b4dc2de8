#pragma once

namespace vn {

// What a record window is opened to do.
enum class Request { Insert = 1, Change = 2, Delete = 3, Select = 4 };

// What a record window tells its caller when it closes.
enum class Response { Completed = 1, Cancelled = 2 };

} // namespace vn
