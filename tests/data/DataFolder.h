#pragma once

#include "framework/storage/StorageTestSupport.h"

#include <filesystem>

namespace vn::test {

// A fresh folder per test that is also the current directory while the test runs, as the data
// folder is for the programs: every table is named relative to it.
class DataFolder : public StorageFolder {
protected:
    void SetUp() override {
        StorageFolder::SetUp();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(m_previous);
        StorageFolder::TearDown();
    }

private:
    std::filesystem::path m_previous;
};

} // namespace vn::test
