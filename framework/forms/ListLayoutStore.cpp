/*
 * Keeps a list's layout in an ini section, under entries keyed by list number, next to the
 * designed layout it was saved against. When the design changes, the saved layout is no longer
 * returned.
 */
#include "framework/forms/ListLayoutStore.h"

#include "framework/runtime/IniFile.h"

namespace vn {

ListLayoutStore::ListLayoutStore(IniFile& places, std::string section, int list)
    : m_places(places), m_section(std::move(section)), m_list(list) {}

std::string ListLayoutStore::savedEntry() const {
    return "SRCF?Browse:" + std::to_string(m_list);
}

std::string ListLayoutStore::designedEntry() const {
    return "SRCFOriginal?Browse:" + std::to_string(m_list);
}

std::optional<std::string> ListLayoutStore::layoutOnOpen(const std::string& designed) {
    // The new design is stored and saved at once, and the old saved layout is skipped as stale.
    if (m_places.value(m_section, designedEntry()) != designed) {
        m_places.setValue(m_section, designedEntry(), designed);
        m_places.save();
        return std::nullopt;
    }
    std::string saved = m_places.value(m_section, savedEntry());
    // An empty saved entry counts as no layout.
    if (saved.empty()) {
        return std::nullopt;
    }
    return saved;
}

void ListLayoutStore::save(const std::string& current) {
    m_places.setValue(m_section, savedEntry(), current);
    m_places.save();
}

} // namespace vn
