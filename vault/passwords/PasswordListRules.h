#pragma once

#include <string>
#include <string_view>

namespace vn {

// The service of an entry made with "Copy": "Copy of " before the service (cut to the field's
// 128 bytes), or, when it already starts so, the service, a blank and the time of day in
// hundredths of a second, so that copying a copy again still gives a new service.
std::string copyServiceName(std::string_view service, long timeOfDay);

// The window title of a user's list.
std::string passwordListTitle(std::string_view user);

} // namespace vn
