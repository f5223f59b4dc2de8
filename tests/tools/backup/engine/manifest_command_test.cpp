// The table of contents, the utility's command line and the choice of files.
#include "StorageTestSupport.h"
#include "tools/backup/engine/BackupCommand.h"
#include "tools/backup/engine/DataFiles.h"
#include "tools/backup/engine/Manifest.h"

#include <fstream>
#include <gtest/gtest.h>

namespace vn::backup {
namespace {

// 64 lower-case hex characters, the form of a SHA-256 digest in a manifest line.
const std::string kDigest(64, 'a');

// formatManifest then parseManifest must give back the date, the order of entries and each name,
// kind and size, even a name with blanks and an empty plain file.
TEST(Manifest, WhatIsWrittenReadsBackTheSame) {
    Manifest manifest;
    manifest.created = 1796000000;
    manifest.entries = {{"VN_DATA.TPS", FileKind::Database, 40960, kDigest, 1795000000},
                        {"name with blanks.ini", FileKind::Plain, 0, std::string(64, '0'), 0}};
    std::string error;
    const std::optional<Manifest> read = parseManifest(formatManifest(manifest), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->created, manifest.created);
    ASSERT_EQ(read->entries.size(), 2U);
    EXPECT_EQ(read->entries[0].name, "VN_DATA.TPS");
    EXPECT_EQ(read->entries[0].kind, FileKind::Database);
    EXPECT_EQ(read->entries[0].size, 40960U);
    EXPECT_EQ(read->entries[1].name, "name with blanks.ini");
    EXPECT_EQ(read->entries[1].kind, FileKind::Plain);
}

TEST(Manifest, MalformedTablesOfContentsAreRefused) {
    // A valid header and date line, so each case below has only its own fault.
    const std::string head = "Varnolt backup 1\ncreated\t5\n";
    // The tab-separated fields of a file line (kind, size, digest, time) ending in a tab; each
    // case appends the name.
    const std::string line = "file\tdatabase\t10\t" + kDigest + "\t7\t";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"another header", "Varnolt backup 2\ncreated\t5\n"},
        {"no date", "Varnolt backup 1\n"},
        {"a name with a folder", head + line + "sub/VN_DATA.TPS\n"},
        {"a name going up", head + line + "..\n"},
        {"a hidden name", head + line + ".vnrestore\n"},
        {"the manifest itself", head + line + "MANIFEST.TXT\n"},
        {"a short digest", head + "file\tdatabase\t10\tabc\t7\tX.TPS\n"},
        {"an upper-case digest",
         head + "file\tdatabase\t10\t" + std::string(64, 'A') + "\t7\tX.TPS\n"},
        {"a negative size", head + "file\tdatabase\t-1\t" + kDigest + "\t7\tX.TPS\n"},
        {"an unknown kind", head + "file\tprogram\t10\t" + kDigest + "\t7\tX.TPS\n"},
        {"a name twice", head + line + "X.TPS\n" + line + "X.TPS\n"},
        {"an unknown line", head + "copy\tX.TPS\n"},
    };
    // Every case must fail and must also set an error text.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseManifest(c.text, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Keywords match in any letter case ("backup=", "Data=", "DATA="); words with no keyword or flag
// become patterns; with no BACKUP=, --restore or --list the mode is Window.
TEST(BackupCommandLine, TheFormsTheProgramsAndScriptsUse) {
    using Mode = BackupCommand::Mode;
    const struct {
        std::vector<std::string> words;
        Mode mode;
        std::string folder;
        std::string archive;
        std::vector<std::string> patterns;
    } cases[] = {
        {{"*.TPS"}, Mode::Window, "", "", {"*.TPS"}},
        {{}, Mode::Window, "", "", {}},
        {{"BACKUP=ENCCHG.ZIP"}, Mode::Backup, "", "ENCCHG.ZIP", {}},
        {{"backup=a.zip", "Data=/v"}, Mode::Backup, "/v", "a.zip", {}},
        {{"DATA=/v", "BACKUP=/tmp/x.zip", "VN_*.TPS"},
         Mode::Backup,
         "/v",
         "/tmp/x.zip",
         {"VN_*.TPS"}},
        {{"Data=/v", "--restore", "a.zip"}, Mode::Restore, "/v", "a.zip", {}},
        {{"--list", "a.zip"}, Mode::List, "", "a.zip", {}},
        {{"--help"}, Mode::Help, "", "", {}},
    };
    // The words are printed on failure so the failing case can be told apart.
    for (const auto& c : cases) {
        const BackupCommand command = parseBackupCommand(c.words);
        EXPECT_EQ(command.error, "") << ::testing::PrintToString(c.words);
        EXPECT_EQ(command.mode, c.mode) << ::testing::PrintToString(c.words);
        EXPECT_EQ(command.folder, c.folder);
        EXPECT_EQ(command.archive, c.archive);
        EXPECT_EQ(command.patterns, c.patterns);
    }
}

// Covered: empty values, a flag without its archive, two modes at once and an unknown flag.
TEST(BackupCommandLine, UnusableCommandLinesSaySo) {
    const std::vector<std::vector<std::string>> cases = {
        {"BACKUP="}, {"--restore"},    {"--list"}, {"BACKUP=a.zip", "--restore", "b.zip"},
        {"Data="},   {"--frobnicate"},
    };
    for (const auto& words : cases)
        EXPECT_NE(parseBackupCommand(words).error, "") << ::testing::PrintToString(words);
}

class DataFilesTest : public test::StorageFolder {};

// Record files are taken as databases and settings files as plain files in either letter case;
// journals, zips, text, hidden names, folders and links are not taken.
TEST_F(DataFilesTest, RecordFilesAndSettingsFilesAreTakenInAnyLetterCase) {
    for (const char* name : {"VN_DATA.TPS", "vnolt_w.tps", "VN_DATA.TPS-journal", "POSITION.INI",
                             "vnmon.ini", "ENCCHG.ZIP", "notes.txt", ".hidden.TPS"})
        std::ofstream(path(name)) << "x";
    std::filesystem::create_directory(path("SUB.TPS"));
    // A link to a real record file is left out, like SUB.TPS, which is a folder.
    std::filesystem::create_symlink(path("VN_DATA.TPS"), path("LINK.TPS"));

    std::vector<std::string> names;
    for (const DataFile& file : dataFilesOf(folder_.string(), {"*.TPS"}))
        names.push_back(file.name + (file.kind == FileKind::Database ? ":db" : ":plain"));
    EXPECT_EQ(names, (std::vector<std::string>{"POSITION.INI:plain", "VN_DATA.TPS:db",
                                               "vnmon.ini:plain", "vnolt_w.tps:db"}));

    names.clear();
    // A pattern that matches only VN_DATA.TPS still brings both settings files, so patterns narrow
    // the record files only.
    for (const DataFile& file : dataFilesOf(folder_.string(), {"VN_*"}))
        names.push_back(file.name);
    EXPECT_EQ(names, (std::vector<std::string>{"POSITION.INI", "VN_DATA.TPS", "vnmon.ini"}));
}

} // namespace
} // namespace vn::backup
