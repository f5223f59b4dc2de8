/*
 * Builds the service text of a copied entry and the title of a user's list window. Both trim
 * trailing blanks from their input where they build on it.
 */
#include "vault/passwords/PasswordListRules.h"

#include "framework/runtime/Utf8.h"

namespace vn {
namespace {

constexpr std::string_view kCopyPrefix = "Copy of ";
constexpr std::size_t kServiceWidth = 128;

} // namespace

// For example, "Mail" becomes "Copy of Mail". "Copy of Mail " with timeOfDay 4500 becomes "Copy of
// Copy of Mail 4500". Either result is cut to kServiceWidth.
std::string copyServiceName(std::string_view service, long timeOfDay) {
    if (service.substr(0, kCopyPrefix.size()) != kCopyPrefix) {
        return cutToWidth(std::string(kCopyPrefix) + std::string(service), kServiceWidth);
    }
    return cutToWidth(std::string(kCopyPrefix) + std::string(withoutTrailingBlanks(service)) + " " +
                          std::to_string(timeOfDay),
                      kServiceWidth);
}

std::string passwordListTitle(std::string_view user) {
    return "Passwords - " + std::string(withoutTrailingBlanks(user));
}

} // namespace vn
