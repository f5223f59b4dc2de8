#include "crypto/files/ContainerTable.h"

#include "framework/files/FileManager.h"
#include "framework/storage/RecordFileName.h"

namespace vn {

ContainerTable::ContainerTable(FileManager& seef)
    : m_seef(seef), m_ownName(seef.setup().physicalName) {}

ContainerTable::~ContainerTable() {
    close();
    if (m_pointed) {
        m_seef.setPhysicalName(m_ownName);
    }
}

bool ContainerTable::physicalNameFor(const std::string& file, std::string& physicalName) {
    // Naming the table explicitly keeps a "\!" in the path part of the file name.
    const std::string candidate = file + "\\!" + kSingleTableName;
    RecordFileName parsed;
    if (!parseRecordFileName(candidate, parsed) || parsed.file != file) {
        return false;
    }
    physicalName = candidate;
    return true;
}

bool ContainerTable::pointAt(const std::string& file) {
    std::string physicalName;
    if (!physicalNameFor(file, physicalName) || !m_seef.setPhysicalName(physicalName)) {
        return false;
    }
    m_pointed = true;
    return true;
}

FileLevel ContainerTable::open() {
    const FileLevel level = m_seef.open();
    m_open = level == FileLevel::Ok;
    return level;
}

void ContainerTable::close() {
    if (m_open) {
        m_seef.close();
        m_open = false;
    }
    // The buffer held the file's path and the marker; nothing of it outlives the transfer.
    m_seef.record().clear();
}

} // namespace vn
