#pragma once

#include "framework/files/FileLevel.h"

#include <string>

namespace vn {

class FileManager;

// The SEEF file manager pointed at one container for the length of a scope: opened on request,
// closed, its record buffer wiped and its own file name restored on every way out.
class ContainerTable {
public:
    explicit ContainerTable(FileManager& seef);
    ~ContainerTable();
    ContainerTable(const ContainerTable&) = delete;
    ContainerTable& operator=(const ContainerTable&) = delete;

    // The physical name that makes the driver open exactly this file (never "<file>.TPS", never
    // split at a "\!" inside the path); nothing when no such name exists.
    static bool physicalNameFor(const std::string& file, std::string& physicalName);

    // False while another window has the SEEF table open.
    bool pointAt(const std::string& file);
    FileLevel open();
    void close();

private:
    FileManager& m_seef;
    std::string m_ownName;
    bool m_pointed = false;
    bool m_open = false;
};

} // namespace vn
