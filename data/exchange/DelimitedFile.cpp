/*
 * Reads and writes comma-separated exchange files through POSIX descriptors, asking the user
 * interface for names and showing its own error messages. Writing builds a line with beginLine and
 * addField and sends it to a temporary file with writeLine; close then syncs the file and renames
 * it over the chosen name. Reading fills a 64 KiB buffer, splits it into physical lines, joins
 * lines while a quoted field stays open, and hands out fields through nextField and takeField.
 * seek, fill and readPhysical share the buffer bounds and m_offset, so every jump in the file goes
 * through seek.
 */
#include "data/exchange/DelimitedFile.h"

#include "data/exchange/PictureEditor.h"
#include "framework/runtime/Picture.h"
#include "framework/runtime/PrivateFiles.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/UserInterface.h"
#include "framework/storage/FileErrorCodes.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vn {
namespace {

constexpr std::size_t kReadBlock = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The runtime's code and text for a system error, as the file messages show them.
std::string errorLine(int error) {
    // Known errno values map to the runtime's file codes and their texts, and any other value
    // keeps kDriverError with the system's text; ENOENT, for example, gives "Error #", then
    // kFileNotFound and its fileErrorText.
    int code = file_code::kDriverError;
    std::string text;
    switch (error) {
    case ENOENT:
        code = file_code::kFileNotFound;
        break;
    case ENOTDIR:
        code = file_code::kPathNotFound;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        code = file_code::kAccessDenied;
        break;
    default:
        break;
    }
    text = code == file_code::kDriverError ? std::string(std::strerror(error))
                                           : std::string(fileErrorText(code));
    return "Error #" + std::to_string(code) + " - " + text;
}

// The local calendar year, which takeField passes to deformatPicture.
int currentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// write may store fewer bytes than asked, so the rest is sent again until nothing remains. An
// interrupted call is retried, and any other error gives false.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

DelimitedFile::DelimitedFile(UserInterface& ui, PictureEditor* editor)
    : m_ui(ui), m_editor(editor) {}

// A file still being written when the object is destroyed is dropped, not renamed into place.
DelimitedFile::~DelimitedFile() {
    if (m_writing)
        discard();
    else
        close();
}

void DelimitedFile::reportFileError(const std::string& title, int error) {
    m_ui.message({title, errorLine(error), Icon::Hand, ButtonOk, ButtonOk});
}

bool DelimitedFile::openForWriting(const std::string& name) {
    close();
    std::string chosen = trim(name);
    if (chosen.empty()) {
        const auto asked = m_ui.chooseFile({"Export Comma-Separated Value File", "",
                                            "Export Files (*.CSV *.csv);;All Files (*)", true});
        if (!asked || trim(*asked).empty())
            return false;
        chosen = *asked;
    }
    m_name = chosen;
    struct stat info {};
    // lstat does not follow a symbolic link, so only an existing real folder is refused before the
    // temporary file is made.
    if (::lstat(chosen.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        reportFileError("Cannot CREATE " + chosen, EISDIR);
        return false;
    }
    // Beside the chosen name, so that the finished file is renamed into place.
    const std::filesystem::path target(chosen);
    // For /tmp/out.csv the pattern is /tmp/.out.csv.XXXXXX. mkostemp replaces the X's in place, so
    // afterwards the pattern holds the real temporary name. Because it is in the same folder, the
    // later rename stays on one file system.
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        reportFileError("Cannot CREATE " + chosen, errno);
        return false;
    }
    ::fchmod(fd, kPrivateFileMode);
    m_fd = fd;
    m_tempName = pattern;
    m_writing = true;
    m_size = 0;
    return true;
}

// The dialog is shown again only after an empty file is picked from it. An open failure, or an
// empty file given by name, ends at once with 0.
std::int64_t DelimitedFile::openForReading(const std::string& name) {
    close();
    const bool asking = trim(name).empty();
    for (;;) {
        std::string chosen = name;
        if (asking) {
            const auto asked =
                m_ui.chooseFile({"Import Comma-Separated Value File", "",
                                 "Import Files (*.CSV *.csv);;All Files (*)", false});
            if (!asked || trim(*asked).empty())
                return 0;
            chosen = *asked;
        }
        m_name = chosen;
        const int fd = ::open(chosen.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
            // This is the errno of the call that failed: open, else fstat. A folder that opened
            // fine is reported as EISDIR.
            const int error = fd < 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : errno;
            if (fd >= 0)
                ::close(fd);
            reportFileError("Cannot OPEN " + chosen, error);
            return 0;
        }
        if (info.st_size == 0) {
            ::close(fd);
            m_ui.message({"Attention!", "That file is empty!  Please pick another file.",
                          Icon::Exclamation, ButtonOk, ButtonOk});
            if (asking)
                continue;
            return 0;
        }
        m_fd = fd;
        m_writing = false;
        m_size = info.st_size;
        m_buffer.assign(kReadBlock, '\0');
        rewind();
        return m_size;
    }
}

// Emptying the buffer makes the next fill read from the new position, and m_offset follows it for
// bytesRead.
void DelimitedFile::seek(std::int64_t offset) {
    m_offset = offset;
    m_bufferStart = m_bufferEnd = 0;
    if (m_fd >= 0)
        ::lseek(m_fd, offset, SEEK_SET);
}

void DelimitedFile::rewind() {
    if (m_fd < 0 || m_writing)
        return;
    seek(0);
    m_nextLine = 1;
    m_recordLine = 0;
    m_line.clear();
    m_cursor = 0;
    // Skip a byte-order mark.
    if (fill() && m_bufferEnd - m_bufferStart >= kByteOrderMark.size() &&
        std::string_view(m_buffer.data() + m_bufferStart, kByteOrderMark.size()) ==
            kByteOrderMark) {
        // The mark counts as read, so bytesRead still reaches fileSize at the end.
        m_bufferStart += kByteOrderMark.size();
        m_offset += static_cast<std::int64_t>(kByteOrderMark.size());
    }
}

// If unread bytes remain, nothing is read. End of file and a read error both give false.
bool DelimitedFile::fill() {
    if (m_bufferStart < m_bufferEnd)
        return true;
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        m_bufferStart = 0;
        m_bufferEnd = static_cast<std::size_t>(got);
        return true;
    }
}

// One line of the file up to LF, without its CR LF or LF; false at the end of the file.
bool DelimitedFile::readPhysical(Physical& out) {
    out.text.clear();
    out.crlf = false;
    out.cut = false;
    bool any = false;
    for (;;) {
        if (!fill())
            break;
        any = true;
        const char* begin = m_buffer.data() + m_bufferStart;
        const std::size_t available = m_bufferEnd - m_bufferStart;
        const void* found = std::memchr(begin, '\n', available);
        const std::size_t take =
            found == nullptr ? available
                             : static_cast<std::size_t>(static_cast<const char*>(found) - begin);
        // Up to kLineLimit + 1 bytes are kept, so a line of exactly kLineLimit bytes plus CR still
        // fits once the CR is removed. room drops to 0 when that much is held, and further bytes
        // only set cut.
        const std::size_t room = kLineLimit + 1 - std::min(out.text.size(), kLineLimit + 1);
        out.text.append(begin, std::min(take, room));
        if (take > room)
            out.cut = true;
        const std::size_t consumed = found == nullptr ? take : take + 1;
        m_bufferStart += consumed;
        m_offset += static_cast<std::int64_t>(consumed);
        if (found != nullptr)
            break;
    }
    // No bytes at all means the end of the file; a last line without LF is still returned as a
    // line.
    if (!any)
        return false;
    ++m_nextLine;
    if (!out.text.empty() && out.text.back() == '\r') {
        out.text.pop_back();
        out.crlf = true;
    }
    // For example, a line of kLineLimit + 1 bytes with no CR is cut back to the limit here.
    if (out.text.size() > kLineLimit) {
        out.text.resize(kLineLimit);
        out.cut = true;
    }
    return true;
}

bool DelimitedFile::readLine() {
    m_line.clear();
    m_cursor = 0;
    if (m_fd < 0 || m_writing)
        return false;
    m_recordLine = m_nextLine;
    Physical first;
    if (!readPhysical(first))
        return false;
    m_line = std::move(first.text);
    bool cut = first.cut;
    RecordExtent extent;
    extent.feed(m_line);
    if (extent.insideQuotes() && !cut) {
        // A quoted field goes on over the next lines; without its closing quote before the end
        // of the file or the line limit, the record is its first line alone.
        const std::int64_t afterFirst = m_offset;
        const std::int64_t lineAfterFirst = m_nextLine;
        std::string joined = m_line;
        bool crlf = first.crlf;
        Physical more;
        bool closed = false;
        while (readPhysical(more)) {
            // The break between lines is restored in the style the previous line ended with, so a
            // CR LF file keeps CR LF inside the field.
            joined += crlf ? "\r\n" : "\n";
            extent.feed(crlf ? "\r\n" : "\n");
            // A cut continuation, or one that would go past kLineLimit, stops the join, and the
            // record falls back to its first line.
            if (more.cut || joined.size() + more.text.size() > kLineLimit)
                break;
            joined += more.text;
            extent.feed(more.text);
            crlf = more.crlf;
            if (!extent.insideQuotes()) {
                closed = true;
                break;
            }
        }
        if (closed) {
            m_line = std::move(joined);
        } else {
            seek(afterFirst);
            m_nextLine = lineAfterFirst;
        }
    }
    // A first line cut at the limit is never joined, even with an open quote, and it is counted in
    // cutRecords.
    if (cut)
        ++m_cutRecords;
    // Cursor 1 points nextField at the first byte of the record.
    m_cursor = 1;
    m_firstField = true;
    return true;
}

FieldRead DelimitedFile::nextField() {
    const FieldRead read = nextDelimitedField(m_line, m_cursor, m_field);
    if (m_field.size() > kFieldLimit)
        m_field = cutToWidth(m_field, kFieldLimit);
    m_fieldTaken = false;
    return read;
}

const std::string& DelimitedFile::takeField(std::string_view picture) {
    // m_fieldTaken stops a second call from converting a value that is already converted;
    // nextField clears it for each new field.
    if (!m_fieldTaken && delimitedKind(picture) == DelimitedKind::Formatted)
        m_field = deformatPicture(picture, m_field, currentYear());
    m_fieldTaken = true;
    return m_field;
}

void DelimitedFile::beginLine() {
    m_line.clear();
    m_cursor = 1;
    m_firstField = true;
}

void DelimitedFile::addField(std::string_view value, std::string_view picture, bool header) {
    appendDelimitedField(m_line, m_firstField, value, picture, header);
    m_firstField = false;
}

bool DelimitedFile::writeLine() {
    if (m_fd < 0 || !m_writing)
        return false;
    const std::string bytes = m_line + "\r\n";
    for (;;) {
        // This offset is saved on each attempt for the truncation below; when lseek fails it
        // returns -1 and the truncation is skipped.
        const off_t before = ::lseek(m_fd, 0, SEEK_CUR);
        if (writeAll(m_fd, bytes)) {
            m_size += static_cast<std::int64_t>(bytes.size());
            return true;
        }
        const int error = errno;
        // A partly written line is taken back before trying again.
        if (before >= 0 && ::ftruncate(m_fd, before) == 0)
            ::lseek(m_fd, before, SEEK_SET);
        // The text is kept for lastErrorText. Any answer other than Retry returns false with the
        // line unwritten.
        m_lastError = errorLine(error);
        const Button answer = m_ui.message({"Cannot ADD to " + m_name, m_lastError, Icon::Hand,
                                            ButtonRetry | ButtonAbort, ButtonRetry});
        if (answer != ButtonRetry)
            return false;
    }
}

// Only a written file can give true; closing a file opened for reading, or no file at all, gives
// false.
bool DelimitedFile::close() {
    if (m_fd < 0)
        return false;
    const bool writing = m_writing;
    bool done = true;
    if (writing) {
        // The data is synced before the rename, so the chosen name is replaced only after the
        // bytes are flushed. If the sync fails, the temporary file is removed and the chosen name
        // keeps what it held.
        if (::fsync(m_fd) != 0) {
            const int error = errno;
            ::close(m_fd);
            m_fd = -1;
            ::unlink(m_tempName.c_str());
            reportFileError("Cannot CREATE " + m_name, error);
            m_writing = false;
            return false;
        }
    }
    ::close(m_fd);
    m_fd = -1;
    if (writing) {
        m_writing = false;
        // rename replaces any existing file of that name. If it fails, the temporary file is
        // removed and the old file stays as it was.
        if (::rename(m_tempName.c_str(), m_name.c_str()) != 0) {
            const int error = errno;
            ::unlink(m_tempName.c_str());
            reportFileError("Cannot CREATE " + m_name, error);
            done = false;
        }
    }
    return writing && done;
}

void DelimitedFile::discard() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_writing)
        ::unlink(m_tempName.c_str());
    m_writing = false;
}

// Blank when no editor was given.
std::string DelimitedFile::editPicture(const std::string& picture) {
    return m_editor == nullptr ? std::string() : m_editor->editPicture(picture);
}

} // namespace vn
