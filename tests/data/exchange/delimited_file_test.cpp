// The codec on real files: other programs' files (byte-order mark, CR LF, quoted fields over
// several lines), its dialogs and messages, and files written private and whole.
#include "ExchangeTestSupport.h"
#include "data/exchange/DelimitedFile.h"
#include "framework/seams/ScriptedUserInterface.h"

#include <sys/stat.h>

namespace vn::test {
namespace {

using Records = std::vector<std::vector<std::string>>;

class DelimitedFileTest : public ScratchFolder {
protected:
    // Writes the bytes to a file and reads every record field by field, noting each record's
    // starting line number in lines.
    Records readAll(const std::string& bytes) {
        const std::string path = write("in.csv", bytes);
        DelimitedFile file(ui);
        // openForReading returns the file's size, so the whole file is expected to be found.
        EXPECT_EQ(file.openForReading(path), static_cast<std::int64_t>(bytes.size()));
        Records records;
        while (file.readLine()) {
            records.emplace_back();
            lines.push_back(file.lineNumber());
            while (file.nextField() != FieldRead::None)
                records.back().push_back(file.field());
        }
        // After the last record, the byte count read must match the file size, so no bytes are
        // skipped or counted twice.
        EXPECT_EQ(file.bytesRead(), static_cast<std::int64_t>(bytes.size()));
        return records;
    }

    ScriptedUserInterface ui;
    std::vector<std::int64_t> lines;
};

struct FileCase {
    const char* name;
    std::string bytes;
    Records records;
};

class OtherProgramsFiles : public DelimitedFileTest,
                           public ::testing::WithParamInterface<FileCase> {};

TEST_P(OtherProgramsFiles, ReadAsTheirRecords) {
    EXPECT_EQ(readAll(GetParam().bytes), GetParam().records);
}

// Each case pairs raw bytes with the records expected: line endings, a byte-order mark, quoted
// line breaks and quotes, an unclosed quote that ends at its line, an empty line that gives an
// empty record, and a trailing comma that adds no empty field.
INSTANTIATE_TEST_SUITE_P(
    Cases, OtherProgramsFiles,
    ::testing::Values(
        FileCase{"Lf", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        FileCase{"CrLf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        FileCase{"NoFinalLineBreak", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
        FileCase{"ByteOrderMark", "\xEF\xBB\xBFname,url\nx,y\n", {{"name", "url"}, {"x", "y"}}},
        FileCase{"QuotedLineBreakLf", "\"a\nb\",c\nd\n", {{"a\nb", "c"}, {"d"}}},
        FileCase{"QuotedLineBreakCrLf", "\"a\r\nb\r\n\",c\r\nd\r\n", {{"a\r\nb\r\n", "c"}, {"d"}}},
        FileCase{"QuotedCommasAndQuotes", "\"a, \"\"b\"\"\",\"c\"\r\n", {{"a, \"b\"", "c"}}},
        FileCase{"MissingClosingQuoteTakesTheRestOfItsLine",
                 "1,\"abc\n2,x\n",
                 {{"1", "abc"}, {"2", "x"}}},
        FileCase{"EmptyLineIsNotTheEnd", "a\n\nb\n", {{"a"}, {}, {"b"}}},
        FileCase{"TrailingComma", "a,b,\r\n", {{"a", "b"}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DelimitedFileTest, LineNumbersCountPhysicalLines) {
    readAll("h\n\"a\nb\nc\",1\nz\n");
    EXPECT_EQ(lines, (std::vector<std::int64_t>{1, 2, 5}));
}

TEST_F(DelimitedFileTest, RewindStartsAgainAfterTheByteOrderMark) {
    const std::string path = write("in.csv", "\xEF\xBB\xBFx,y\n");
    DelimitedFile file(ui);
    ASSERT_GT(file.openForReading(path), 0);
    ASSERT_TRUE(file.readLine());
    ASSERT_FALSE(file.readLine());
    file.rewind();
    // After rewind, the first line reads without the byte-order mark, as "x,y".
    ASSERT_TRUE(file.readLine());
    EXPECT_EQ(file.line(), "x,y");
}

TEST_F(DelimitedFileTest, TakeFieldConvertsFormattedFieldsOnce) {
    const std::string path = write("in.csv", "\"  5 seconds\",\"abc\",12\n");
    DelimitedFile file(ui);
    ASSERT_GT(file.openForReading(path), 0);
    ASSERT_TRUE(file.readLine());
    file.nextField();
    EXPECT_EQ(file.takeField("@p<<<# secondspb"), "5");
    // Taken already: the same picture does not convert it again.
    EXPECT_EQ(file.takeField("@p<<<# secondspb"), "5");
    file.nextField();
    EXPECT_EQ(file.takeField("@S1000"), "abc");
    file.nextField();
    EXPECT_EQ(file.takeField("@N30.9"), "12");
}

TEST_F(DelimitedFileTest, AFieldIsCutToTheWidestRecordField) {
    const std::string path = write("in.csv", "\"" + std::string(20000, 'n') + "\",x\n");
    DelimitedFile file(ui);
    ASSERT_GT(file.openForReading(path), 0);
    ASSERT_TRUE(file.readLine());
    file.nextField();
    // The 20000-character field comes back cut to kFieldLimit, and the next field still reads
    // normally.
    EXPECT_EQ(file.field().size(), DelimitedFile::kFieldLimit);
    file.nextField();
    EXPECT_EQ(file.field(), "x");
}

TEST_F(DelimitedFileTest, TheOpenDialogAsksAgainForAnEmptyFile) {
    write("empty.csv", "");
    const std::string full = write("full.csv", "a\n");
    ui.answerFile(file("empty.csv"));
    ui.answerFile(full);
    DelimitedFile delimited(ui);
    // The empty path opens the dialog; the empty file draws a notice and a second dialog, and the
    // second file's two bytes are returned.
    EXPECT_EQ(delimited.openForReading(""), 2);
    // The three shown items are the first dialog, the empty-file notice and the second dialog.
    ASSERT_EQ(ui.shown().size(), 3u);
    EXPECT_EQ(ui.shown()[0].title, "Import Comma-Separated Value File");
    EXPECT_EQ(ui.shown()[1].title, "Attention!");
    EXPECT_EQ(ui.shown()[1].text, "That file is empty!  Please pick another file.");
}

TEST_F(DelimitedFileTest, AGivenEmptyOrMissingFileReturnsZero) {
    DelimitedFile delimited(ui);
    EXPECT_EQ(delimited.openForReading(write("empty.csv", "")), 0);
    EXPECT_EQ(ui.last().title, "Attention!");
    EXPECT_EQ(delimited.openForReading(file("missing.csv")), 0);
    EXPECT_EQ(ui.last().title, "Cannot OPEN " + file("missing.csv"));
    EXPECT_EQ(ui.last().text, "Error #2 - File Not Found");
    // Cancelled dialog.
    EXPECT_EQ(delimited.openForReading(""), 0);
}

TEST_F(DelimitedFileTest, WrittenFileIsPrivateAndEndsLinesWithCrLf) {
    ::umask(022);
    DelimitedFile out(ui);
    ui.answerFile(file("out.csv"));
    ASSERT_TRUE(out.openForWriting(""));
    EXPECT_EQ(ui.last().title, "Export Comma-Separated Value File");
    EXPECT_EQ(ui.last().kind, ScriptedUserInterface::Kind::File);
    out.beginLine();
    out.addField("a,b", "@s10");
    out.addField("3", "@n3");
    ASSERT_TRUE(out.writeLine());
    ASSERT_TRUE(out.close());
    // The text field is quoted because it contains a comma, the number is written bare, and the
    // line ends in CR LF.
    EXPECT_EQ(read("out.csv"), "\"a,b\",3\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(file("out.csv").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DelimitedFileTest, AnUnfinishedFileLeavesTheEarlierOneAsItWas) {
    write("out.csv", "earlier");
    {
        DelimitedFile out(ui);
        ASSERT_TRUE(out.openForWriting(file("out.csv")));
        out.beginLine();
        out.addField("new", "@s10");
        ASSERT_TRUE(out.writeLine());
        out.discard();
    }
    // After discard, the earlier file keeps its bytes, and the folder holds only that one file.
    EXPECT_EQ(read("out.csv"), "earlier");
    // Nothing of the unfinished file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(DelimitedFileTest, ReplacesAnEarlierFileWhenClosed) {
    write("out.csv", "earlier");
    // The earlier file is 0644, so a resulting mode of 0600 shows the replacement does not keep
    // the old mode.
    std::filesystem::permissions(file("out.csv"), std::filesystem::perms(0644));
    DelimitedFile out(ui);
    ASSERT_TRUE(out.openForWriting(file("out.csv")));
    out.beginLine();
    out.addField("new", "@s10");
    ASSERT_TRUE(out.writeLine());
    ASSERT_TRUE(out.close());
    EXPECT_EQ(read("out.csv"), "\"new\"\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(file("out.csv").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DelimitedFileTest, ACreateFailureIsReported) {
    DelimitedFile out(ui);
    EXPECT_FALSE(out.openForWriting(file("no/such/folder/out.csv")));
    EXPECT_EQ(ui.last().title, "Cannot CREATE " + file("no/such/folder/out.csv"));
    EXPECT_EQ(ui.last().text, "Error #2 - File Not Found");
    // A cancelled dialog (no file given) makes openForWriting return false.
    ui.answerFile(std::nullopt);
    EXPECT_FALSE(out.openForWriting(""));
}

TEST_F(DelimitedFileTest, ThePictureEditorIsAskedThroughTheCodec) {
    ScriptedPictures pictures;
    pictures.answer("@d2");
    DelimitedFile delimited(ui, &pictures);
    EXPECT_EQ(delimited.editPicture("@d17"), "@d2");
    EXPECT_EQ(pictures.asked, (std::vector<std::string>{"@d17"}));
    // The only queued answer was used, so the second call gets an empty picture.
    EXPECT_EQ(delimited.editPicture("@d17"), "");
}

} // namespace
} // namespace vn::test
