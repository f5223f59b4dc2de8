/*
 * Gives each exchange test an empty scratch folder of its own, with helpers to write, read and
 * name files in it. ScriptedPictures answers picture-editor questions from a queue and records
 * every picture it was asked about.
 */
#pragma once

// Files in a scratch folder and a scripted picture editor for the exchange tests.
#include "data/exchange/PictureEditor.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace vn::test {

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized test names contain '/', which would otherwise add path levels to the
        // folder name.
        for (char& c : name)
            if (c == '/')
                c = '_';
        folder_ = std::filesystem::temp_directory_path() /
                  ("vn_exchange_" + std::to_string(::getpid()) + "_" + name);
        // Anything left from an earlier run under the same process id and name is removed first.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        // Errors are ignored on removal, so TearDown never throws or fails the test.
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string file(const std::string& name) const { return (folder_ / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
        return file(name);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::filesystem::path folder_;
};

class ScriptedPictures : public PictureEditor {
public:
    void answer(std::string picture) { answers.push_back(std::move(picture)); }
    std::string editPicture(const std::string& picture) override {
        asked.push_back(picture);
        // With no answer queued, the editor returns an empty picture.
        if (answers.empty())
            return {};
        std::string next = answers.front();
        answers.pop_front();
        return next;
    }
    std::deque<std::string> answers;
    std::vector<std::string> asked;
};

} // namespace vn::test
