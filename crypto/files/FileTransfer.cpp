/*
 * Moves file contents between disk and record BLOBs. readWholeFile loads a whole regular file into
 * memory, up to kMaxTransferBytes. writeFileReplacing pulls blocks from a BlockSource into a
 * private temporary file beside the target, syncs it and renames it over the target.
 * copyBlobToFile feeds it BLOB blocks of kBlockBytes, while storeBlob and copyFileToBlob store
 * bytes held in memory in one call; buffers holding file contents are wiped after use.
 */
#include "crypto/files/FileTransfer.h"

#include "framework/runtime/PrivateFiles.h"
#include "framework/runtime/SecureWipe.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vn {
namespace {

// 1 MiB: the block size for reading files and for reading BLOBs out.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20U;
// After this many name clashes in a row, the attempt ends with EEXIST.
constexpr int kTemporaryNameAttempts = 64;

std::string systemReason(int error) {
    return std::strerror(error);
}

// Closes the descriptor on every path out of a transfer.
class Descriptor {
public:
    // Owns fd; a negative value means there is no descriptor.
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // The result of close(2): a write can be reported failed only here (network folders).
    int close() {
        int result = 0;
        if (m_fd >= 0) {
            // Setting -1 keeps the destructor from closing the descriptor again; the destructor
            // ignores the result, an explicit close() returns it.
            result = ::close(m_fd);
            m_fd = -1;
        }
        return result;
    }

private:
    int m_fd;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may write fewer bytes than asked; the loop continues after the written prefix and
        // retries EINTR, and any other error leaves errno for the caller's message.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new, empty file beside target, readable and writable by its owner only.
int createTemporaryBeside(const std::filesystem::path& target, std::string& temporary) {
    std::random_device random;
    const std::filesystem::path folder = target.parent_path();
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        char name[32];
        // Two random 32-bit values as 16 hex digits, e.g. ".vn-0000002a000000ff.tmp"; the leading
        // dot hides the file from ordinary listings.
        std::snprintf(name, sizeof name, ".vn-%08x%08x.tmp", random(), random());
        temporary = (folder / name).string();
        const int fd = createPrivateFile(temporary);
        // Only a name clash tries another name; success or any other error returns at once with
        // errno intact.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

} // namespace

std::optional<std::string> reserveFileBeside(const std::string& path, std::string& errorText) {
    std::string temporary;
    Descriptor file(createTemporaryBeside(std::filesystem::path(path), temporary));
    // The descriptor closes on return, but the empty file stays; the caller fills it, renames it
    // or removes it.
    if (!file.valid()) {
        errorText = "The file " + path + " could not be created: " + systemReason(errno) + ".";
        return std::nullopt;
    }
    return temporary;
}

bool readWholeFile(const std::string& path, std::string& bytes, std::string& errorText) {
    // Cleared first, so a failure never leaves earlier contents in bytes.
    bytes.clear();
    // Non-blocking, so that a named pipe chosen by mistake cannot hang the program.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) {
        errorText = errno == ENOENT
                        ? "The file " + path + " does not exist."
                        : "The file " + path + " could not be opened: " + systemReason(errno) + ".";
        return false;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        errorText = "The file " + path + " could not be examined: " + systemReason(errno) + ".";
        return false;
    }
    // fstat examines the file that was actually opened, not whatever the path names afterwards.
    if (S_ISDIR(status.st_mode)) {
        errorText = path + " is a folder, not a file.";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        errorText = path + " is not an ordinary file.";
        return false;
    }
    const std::string tooLarge =
        "The file " + path + " is larger than 256 MiB, the largest file that can be stored.";
    // The measured size is checked first; exactly 256 MiB is still accepted.
    if (status.st_size > kMaxTransferBytes) {
        errorText = tooLarge;
        return false;
    }
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::string block(kBlockBytes, '\0');
    for (;;) {
        const ssize_t got = ::read(file.get(), block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            errorText = "The file " + path + " could not be read: " + systemReason(errno) + ".";
            wipe(bytes);
            wipe(block);
            return false;
        }
        if (got == 0) {
            break;
        }
        // The file may have grown since it was measured.
        if (static_cast<std::int64_t>(bytes.size()) + got > kMaxTransferBytes) {
            errorText = tooLarge;
            wipe(bytes);
            wipe(block);
            return false;
        }
        bytes.append(block.data(), static_cast<std::size_t>(got));
    }
    // bytes goes to the caller; the block is wiped because it still holds the last piece read.
    wipe(block);
    return true;
}

bool writeFileReplacing(const std::string& path, const BlockSource& source,
                        std::string& errorText) {
    const std::filesystem::path target(path);
    // A path such as "/tmp/" has no file name and is refused.
    if (path.empty() || !target.has_filename()) {
        errorText = "\"" + path + "\" is not a file name.";
        return false;
    }
    struct stat existing {};
    const bool replacing = ::stat(path.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode)) {
        errorText = path + " is a folder, not a file.";
        return false;
    }
    std::string temporary;
    Descriptor file(createTemporaryBeside(target, temporary));
    if (!file.valid()) {
        errorText = "The file " + path + " could not be created: " + systemReason(errno) + ".";
        return false;
    }
    // Closes and removes the temporary file; the target is untouched because the rename has not
    // been reached.
    auto fail = [&](std::string text) {
        file.close();
        ::unlink(temporary.c_str());
        errorText = std::move(text);
        return false;
    };
    // A replaced file's permission bits carry over; otherwise the temporary file's owner-only mode
    // stays. The result of fchmod is not checked.
    if (replacing && S_ISREG(existing.st_mode)) {
        ::fchmod(file.get(), existing.st_mode & 07777);
    }
    std::string block;
    for (;;) {
        block.clear();
        std::string reason;
        if (!source(block, reason)) {
            wipe(block);
            return fail(std::move(reason));
        }
        // An empty block is the only normal end of the data.
        if (block.empty()) {
            break;
        }
        const bool written = writeAll(file.get(), block);
        wipe(block);
        if (!written) {
            return fail("The file " + path + " could not be written: " + systemReason(errno) + ".");
        }
    }
    // fsync before the rename puts every byte on disk first; the result of close is checked as
    // well.
    if (::fsync(file.get()) != 0 || file.close() != 0) {
        return fail("The file " + path + " could not be written: " + systemReason(errno) + ".");
    }
    // The temporary file is in the same folder, so rename swaps it in for path in one step.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail("The file " + path + " could not be replaced: " + systemReason(errno) + ".");
    }
    return true;
}

bool writeFileReplacing(const std::string& path, std::string_view bytes, std::string& errorText) {
    std::size_t offset = 0;
    return writeFileReplacing(
        path,
        [&](std::string& block, std::string&) {
            // Each call hands out at most 1 MiB: 2.5 MiB of bytes gives blocks of 1, 1 and 0.5
            // MiB, then length 0 yields the empty block that ends the file.
            const std::size_t length = std::min(kBlockBytes, bytes.size() - offset);
            block.assign(bytes.substr(offset, length));
            offset += length;
            return true;
        },
        errorText);
}

std::string tableErrorText(const RecordTable& table, int code) {
    // The driver's own text is more specific than the generic text for a driver error, when it has
    // one.
    if (code == file_code::kDriverError && !table.lastDriverText().empty()) {
        return table.lastDriverText();
    }
    return fileErrorText(code);
}

bool storeBlob(RecordTable& table, RecordBuffer& record, int field, std::string_view bytes,
               std::string& errorText) {
    const int code = table.writeBlob(record, field, bytes);
    if (code != file_code::kOk) {
        errorText = "The file could not be stored: " + tableErrorText(table, code) + ".";
        return false;
    }
    return true;
}

bool copyFileToBlob(const std::string& path, RecordTable& table, RecordBuffer& record, int field,
                    std::int64_t& bytesCopied, std::string& errorText) {
    bytesCopied = 0;
    std::string bytes;
    if (!readWholeFile(path, bytes, errorText)) {
        return false;
    }
    const bool stored = storeBlob(table, record, field, bytes, errorText);
    // bytesCopied is set only on success; the plain bytes are wiped either way.
    if (stored) {
        bytesCopied = static_cast<std::int64_t>(bytes.size());
    }
    wipe(bytes);
    return stored;
}

bool copyBlobToFile(RecordTable& table, const RecordBuffer& record, int field,
                    const std::string& path, std::string& errorText) {
    std::int64_t size = 0;
    // The size is read first so the block source knows when to stop.
    if (const int code = table.blobSize(record, field, size); code != file_code::kOk) {
        errorText = "The stored file could not be read: " + tableErrorText(table, code) + ".";
        return false;
    }
    std::int64_t offset = 0;
    return writeFileReplacing(
        path,
        [&](std::string& block, std::string& reason) {
            // For a 3 MiB BLOB, reads at offsets 0, 1 and 2 MiB fill blocks; the fourth call finds
            // offset equal to size and ends the file.
            if (offset >= size) {
                return true;
            }
            const int code = table.readBlob(record, field, offset, kBlockBytes, block);
            // An empty read before size was reached means the BLOB ended early; that fails rather
            // than writing a short file.
            if (code != file_code::kOk || block.empty()) {
                reason = "The stored file could not be read: " +
                         (code != file_code::kOk ? tableErrorText(table, code)
                                                 : std::string("it ended early")) +
                         ".";
                return false;
            }
            offset += static_cast<std::int64_t>(block.size());
            return true;
        },
        errorText);
}

} // namespace vn
