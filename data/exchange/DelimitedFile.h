#pragma once

#include "data/exchange/DelimitedText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vn {

class PictureEditor;
class UserInterface;

// The codec of import and export files: one comma-separated file at a time, written line by
// line from fields and their pictures, or read record by record and split into fields. It asks
// for the file's name when none is given and reports its own file errors.
//
// Reading is tolerant of other programs' files: a UTF-8 byte-order mark is skipped, lines may
// end in CR LF or LF, and a quoted field may hold line breaks (the record then goes on over
// the following lines; one whose quote never closes takes the rest of its own line only).
//
// A written file is made under a temporary name (mode 0600) and takes the chosen name when it
// is closed complete, so an export that fails halfway leaves any earlier file as it was.
class DelimitedFile {
public:
    // The longest record kept; the rest of a longer line is skipped.
    static constexpr std::size_t kLineLimit = 65536;
    // A field is cut to the widest field of a record (the notes memos).
    static constexpr std::size_t kFieldLimit = 10000;

    DelimitedFile(UserInterface& ui, PictureEditor* editor = nullptr);
    ~DelimitedFile();
    DelimitedFile(const DelimitedFile&) = delete;
    DelimitedFile& operator=(const DelimitedFile&) = delete;

    // A blank name asks with the save dialog. False when cancelled or failed (reported).
    bool openForWriting(const std::string& name);
    // A blank name asks with the open dialog until a non-empty file is chosen. The file's size
    // in bytes; 0 when cancelled or failed (reported).
    std::int64_t openForReading(const std::string& name);
    // Back to the first record.
    void rewind();

    void beginLine();
    void addField(std::string_view value, std::string_view picture, bool header = false);
    // Writes the line; a failure offers Retry and Abort. False after Abort.
    bool writeLine();

    // The next record into the line buffer; false at the end of the file. An empty line is a
    // record without fields, not the end.
    bool readLine();
    FieldRead nextField();
    // The field, converted once from its display form unless the picture is text or number.
    const std::string& takeField(std::string_view picture);

    // Ends the file. A written file takes its name now: false when that fails (reported) or
    // when nothing was opened for writing.
    bool close();
    // Drops a file being written: the chosen name keeps what it held.
    void discard();

    std::string editPicture(const std::string& picture);

    const std::string& fileName() const { return m_name; }
    const std::string& line() const { return m_line; }
    const std::string& field() const { return m_field; }
    std::int64_t fileSize() const { return m_size; }
    // Bytes of the file read so far, for progress.
    std::int64_t bytesRead() const { return m_offset; }
    // The physical line number (from 1) where the last record began.
    std::int64_t lineNumber() const { return m_recordLine; }
    // "Error #<code> - <text>" of the last failed write.
    const std::string& lastErrorText() const { return m_lastError; }
    // Records cut at kLineLimit so far.
    int cutRecords() const { return m_cutRecords; }

private:
    struct Physical {
        std::string text;
        bool crlf = false;
        bool cut = false;
    };
    bool readPhysical(Physical& out);
    void seek(std::int64_t offset);
    bool fill();
    void reportFileError(const std::string& title, int error);

    UserInterface& m_ui;
    PictureEditor* m_editor;
    std::string m_name;
    std::string m_tempName;
    int m_fd = -1;
    bool m_writing = false;
    std::int64_t m_size = 0;

    // Reading: a buffer over the file and the offset of its next unread byte.
    std::vector<char> m_buffer;
    std::size_t m_bufferStart = 0;
    std::size_t m_bufferEnd = 0;
    std::int64_t m_offset = 0;
    std::int64_t m_nextLine = 1;
    std::int64_t m_recordLine = 0;
    int m_cutRecords = 0;
    std::string m_lastError;

    std::string m_line;
    std::size_t m_cursor = 0;
    std::string m_field;
    bool m_firstField = true;
    bool m_fieldTaken = false;
};

} // namespace vn
