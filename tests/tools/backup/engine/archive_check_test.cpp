// An archive is checked whole before anything of it is used.
#include "ArchiveHelpers.h"
#include "BackupFolder.h"
#include "tools/backup/engine/ArchiveFile.h"
#include "tools/backup/engine/BackupJob.h"
#include "tools/backup/engine/RestoreJob.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using Entries = std::map<std::string, std::string>;

// One way to damage a good archive: what names the case (and its generated test name), change
// edits the entry map, and reason must appear in the error.
struct Tampering {
    const char* what;
    std::function<void(Entries&)> change;
    const char* reason; // part of the error
};

class ArchiveCheckTest : public test::BackupFolder,
                         public ::testing::WithParamInterface<Tampering> {};

// Replaces the first occurrence only; text without from comes back unchanged.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

const Tampering kTamperings[] = {
    {"one byte of a record file changed",
     [](Entries& e) { e["VN_DATA.TPS"][5000] = static_cast<char>(e["VN_DATA.TPS"][5000] ^ 1); },
     "damaged or was changed"},
    {"a record file cut short",
     [](Entries& e) { e["VNLVDATA.TPS"].resize(e["VNLVDATA.TPS"].size() / 2); },
     "damaged or was changed"},
    {"a settings file replaced", [](Entries& e) { e["POSITION.INI"] = "[Main]\nXPos=99\n"; },
     "damaged or was changed"},
    {"a file left out", [](Entries& e) { e.erase("VNOLT_S.TPS"); }, "lacks VNOLT_S.TPS"},
    {"a file slipped in", [](Entries& e) { e["EXTRA.TPS"] = "extra"; }, "does not list: EXTRA.TPS"},
    {"a name that leaves the folder",
     [](Entries& e) {
         // The entry is renamed and its manifest line rewritten to match, and the original
         // removed, so the name that climbs out of the folder is the only fault left.
         e["../VN_DATA.TPS"] = e["VN_DATA.TPS"];
         e["MANIFEST.TXT"] = replaceFirst(e["MANIFEST.TXT"], "\tVN_DATA.TPS", "\t../VN_DATA.TPS");
         e.erase("VN_DATA.TPS");
     },
     "table of contents is damaged"},
    {"no table of contents", [](Entries& e) { e.erase("MANIFEST.TXT"); }, "no table of contents"},
    {"a table of contents of another kind",
     [](Entries& e) { e["MANIFEST.TXT"] = "something else\n"; }, "not made by this backup"},
};

// Makes a sound backup and confirms it verifies before damaging it, so a refusal can only come
// from the change.
TEST_P(ArchiveCheckTest, ATamperedArchiveIsRefusedAndNothingIsRestored) {
    const std::string archive = path("good.zip");
    backup::BackupRequest request;
    request.folder = data;
    request.archive = archive;
    request.keys = keys;
    ASSERT_TRUE(backup::makeBackup(request).ok);
    ASSERT_TRUE(backup::verifyArchive(archive).ok);

    Entries entries = test::readZip(archive);
    GetParam().change(entries);
    const std::string tampered = path("tampered.zip");
    ASSERT_TRUE(test::writeZip(tampered, entries));

    const backup::ArchiveContents contents = backup::verifyArchive(tampered);
    EXPECT_FALSE(contents.ok);
    EXPECT_NE(contents.error.find(GetParam().reason), std::string::npos) << contents.error;

    // Whatever happened to it, the folder stays exactly as it was.
    execOn("VN_DATA.TPS", "INSERT INTO ProbeA VALUES(1);");
    const auto before = folderState();
    // The two empty fields are the ones RestoreTest fills with its after-move hook.
    const backup::RestoreResult restored = backup::restoreArchive({data, tampered, keys, {}, {}});
    EXPECT_FALSE(restored.ok);
    EXPECT_NE(restored.error.find("Nothing was restored"), std::string::npos) << restored.error;
    EXPECT_EQ(folderState(), before);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "a file left out" gives a_file_left_out.
INSTANTIATE_TEST_SUITE_P(Tamperings, ArchiveCheckTest, ::testing::ValuesIn(kTamperings),
                         [](const auto& param) {
                             std::string name;
                             for (const char c : std::string(param.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Neither a file of plain text nor a path with no file behind it passes the check.
TEST(ArchiveCheck, AFileThatIsNoArchiveIsRefused) {
    const std::string path = ::testing::TempDir() + "/not-a-zip.zip";
    std::ofstream(path) << "plain text";
    const backup::ArchiveContents contents = backup::verifyArchive(path);
    EXPECT_FALSE(contents.ok);
    EXPECT_NE(contents.error.find("could not be read"), std::string::npos) << contents.error;
    EXPECT_FALSE(backup::verifyArchive(::testing::TempDir() + "/missing.zip").ok);
}

} // namespace
} // namespace vn
