#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vn {

class RecordBuffer;
class RecordTable;

// The largest file that is copied into a BLOB. The whole file is held in memory while it is
// stored (the record-file driver replaces a BLOB in one piece), so the bound keeps a mistaken
// choice (a disk image, a video) from exhausting memory. BLOBs go out to files in blocks.
inline constexpr std::int64_t kMaxTransferBytes = std::int64_t{256} * 1024 * 1024;

// Reads the whole of a regular file. Empty files are read successfully; callers that need
// contents decide. False with errorText set ("... does not exist", "... is a folder",
// "... is larger than 256 MiB", the system's reason).
bool readWholeFile(const std::string& path, std::string& bytes, std::string& errorText);

// Hands out the next block of the bytes to write: false when the source failed (errorText
// set); an empty block ends the file.
using BlockSource = std::function<bool(std::string& block, std::string& errorText)>;

// Writes a file from blocks through a temporary file in the same folder, renamed over path once
// every byte is on disk: a failed write leaves no partial file and an existing file at path
// untouched. A replaced file keeps its permissions. False with errorText set.
bool writeFileReplacing(const std::string& path, const BlockSource& source, std::string& errorText);
bool writeFileReplacing(const std::string& path, std::string_view bytes, std::string& errorText);

// Creates a new, empty file with a name of its own in the folder of path, for a file that is
// built first and then renamed over path. Nothing (errorText set) when the folder refuses it.
std::optional<std::string> reserveFileBeside(const std::string& path, std::string& errorText);

// File to BLOB: stores the file's bytes as the BLOB field of the stored record that record is
// tied to (after an add or a read). bytesCopied is the file's size on success.
bool copyFileToBlob(const std::string& path, RecordTable& table, RecordBuffer& record, int field,
                    std::int64_t& bytesCopied, std::string& errorText);
// BLOB to file: writes the BLOB of the stored record to path (replacing a file there) in blocks.
bool copyBlobToFile(RecordTable& table, const RecordBuffer& record, int field,
                    const std::string& path, std::string& errorText);
// Stores bytes already in memory as the BLOB of the stored record.
bool storeBlob(RecordTable& table, RecordBuffer& record, int field, std::string_view bytes,
               std::string& errorText);

// The reason a record-file call failed, for messages: the driver's text after a driver error,
// otherwise the error code's text.
std::string tableErrorText(const RecordTable& table, int code);

} // namespace vn
