/*
 * Stores and reads back each user's last custom-report layout in the "CustomReport" section of an
 * IniFile, under a key that keyOf derives from the user name. remember cleans the layout before
 * writing it and saves the file at once. of returns nothing for an empty name or for an empty
 * stored text.
 */
#include "vault/reports/RememberedLayouts.h"

#include "framework/runtime/IniFile.h"

#include <sodium.h>

namespace vn {
namespace {

constexpr const char* kSection = "CustomReport";
constexpr std::size_t kHashBytes = 12;

} // namespace

std::string RememberedLayouts::keyOf(const std::string& user) {
    unsigned char hash[kHashBytes];
    // Unkeyed generic hash of the name's bytes, cut to 12 bytes and written as 24 lowercase hex
    // digits after "User", so one name always gives the same key.
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(user.data()),
                       user.size(), nullptr, 0);
    static const char* digits = "0123456789abcdef";
    std::string key = "User";
    for (unsigned char byte : hash) {
        key += digits[byte >> 4];
        key += digits[byte & 15];
    }
    return key;
}

std::optional<CustomLayout> RememberedLayouts::of(const std::string& user) const {
    if (user.empty())
        return std::nullopt;
    const std::string text = m_places.value(kSection, keyOf(user));
    return text.empty() ? std::nullopt : layoutFromText(text);
}

void RememberedLayouts::remember(const std::string& user, const CustomLayout& layout) {
    if (user.empty())
        return;
    CustomLayout kept = layout;
    if (kept.filter.field == "P_:PASSWORD")
        kept.filter.value.clear();
    // A kept filter that can no longer be used would spoil the whole choice.
    if (layoutProblem(kept))
        kept.filter = {};
    m_places.setValue(kSection, keyOf(user), layoutToText(kept));
    m_places.save();
}

} // namespace vn
