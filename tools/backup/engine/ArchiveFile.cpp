/*
 * Reads, checks, extracts and writes ZIP backup archives with libzip; each archive carries a
 * manifest entry named kManifestName. verifyArchive opens the archive read-only with consistency
 * checks and reads the manifest under a 1 MiB cap. It then requires the archive's entries and the
 * manifest's list to match one for one, and streams every entry to compare its length and SHA-256.
 * extractEntry finds one entry again, streams it into a new private file with fsync while hashing
 * it, and reports any mismatch. writeArchive creates the archive exclusively under a private umask
 * and adds the source files and the manifest; zip_close writes them all.
 */
#include "tools/backup/engine/ArchiveFile.h"

#include "framework/runtime/PrivateFiles.h"
#include "tools/backup/engine/Sha256.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace vn::backup {
namespace {

// 1 << 20 = 1,048,576 bytes; this caps both the size the archive declares for the manifest and the
// bytes actually read.
constexpr zip_uint64_t kManifestLimit = 1 << 20;

struct ZipCloser {
    // zip_discard closes without writing anything, which is all the read-only paths need.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

// On failure the returned Zip is empty and error holds libzip's reason for the code.
Zip openForReading(const std::string& path, std::string& error) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        zip_error_t why;
        zip_error_init_with_code(&why, code);
        error = "The archive " + path + " could not be read: " + zip_error_strerror(&why) + ".";
        zip_error_fini(&why);
    }
    return Zip(archive);
}

// Streams an entry through sink; false when it cannot be read whole.
bool readEntry(zip_t* archive, zip_int64_t index,
               const std::function<bool(const char*, std::size_t)>& sink) {
    // A sink that returns false ends the read early; callers use this to stop at a size cap
    // instead of reading a huge entry whole.
    Entry file(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
    if (!file)
        return false;
    std::array<char, 64 * 1024> block{};
    for (;;) {
        // A negative count is a read or decompression error, and zero is the end of the entry.
        const zip_int64_t got = zip_fread(file.get(), block.data(), block.size());
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!sink(block.data(), static_cast<std::size_t>(got)))
            return false;
    }
}

} // namespace

ArchiveContents verifyArchive(const std::string& archivePath) {
    ArchiveContents result;
    Zip archive = openForReading(archivePath, result.error);
    if (!archive)
        return result;
    const zip_int64_t manifestIndex = zip_name_locate(archive.get(), kManifestName, 0);
    zip_stat_t info;
    // The stated size is checked before any byte is read, so a manifest that declares more than
    // the cap is refused up front.
    if (manifestIndex < 0 ||
        zip_stat_index(archive.get(), static_cast<zip_uint64_t>(manifestIndex), 0, &info) != 0 ||
        info.size > kManifestLimit) {
        result.error = "The archive has no table of contents: it was not made by this backup "
                       "utility.";
        return result;
    }
    std::string text;
    if (!readEntry(archive.get(), manifestIndex, [&](const char* bytes, std::size_t length) {
            text.append(bytes, length);
            // The cap is checked again on the bytes read, in case the data runs longer than the
            // stated size.
            return text.size() <= kManifestLimit;
        })) {
        result.error = "The archive's table of contents cannot be read.";
        return result;
    }
    std::optional<Manifest> manifest = parseManifest(text, result.error);
    if (!manifest)
        return result;

    // Every entry of the archive is in the table of contents, and the other way round.
    std::set<std::string> held;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        // A null name becomes empty; it is then treated like any other name, so it must be listed
        // in the manifest.
        const std::string entryName = name != nullptr ? name : "";
        if (entryName == kManifestName)
            continue;
        if (manifest->find(entryName) == nullptr || !held.insert(entryName).second) {
            result.error =
                "The archive holds a file its table of contents does not list: " + entryName + ".";
            return result;
        }
    }
    // The second pass checks the other direction: every listed entry must exist with the recorded
    // length and hash.
    for (const ManifestEntry& entry : manifest->entries) {
        const zip_int64_t index = zip_name_locate(archive.get(), entry.name.c_str(), 0);
        if (index < 0) {
            result.error = "The archive lacks " + entry.name +
                           ", which its table of contents "
                           "lists.";
            return result;
        }
        Sha256 sum;
        unsigned long long size = 0;
        const bool read = readEntry(archive.get(), index, [&](const char* bytes, std::size_t n) {
            sum.add(bytes, n);
            size += n;
            // The read stops once the bytes pass the recorded size; with entry.size 100, the first
            // 65,536-byte block gives 65,536 > 100 and reading ends.
            return size <= entry.size;
        });
        if (!read || size != entry.size || sum.hex() != entry.sha256) {
            result.error = "The copy of " + entry.name +
                           " in the archive is damaged or was "
                           "changed: its contents do not match the table of contents.";
            return result;
        }
    }
    // The manifest is handed over only after every check has passed; on any failure result.ok
    // stays false.
    result.manifest = std::move(*manifest);
    result.ok = true;
    return result;
}

std::string extractEntry(const std::string& archivePath, const ManifestEntry& entry,
                         const std::string& target) {
    std::string error;
    Zip archive = openForReading(archivePath, error);
    if (!archive)
        return error;
    const zip_int64_t index = zip_name_locate(archive.get(), entry.name.c_str(), 0);
    if (index < 0)
        return "The archive lacks " + entry.name + ".";
    // The target is created before any data is checked, and a later mismatch does not remove it
    // here.
    const int fd = createPrivateFile(target);
    if (fd < 0)
        return target + " could not be created: " + std::strerror(errno) + ".";
    Sha256 sum;
    unsigned long long size = 0;
    bool written = true;
    const bool read = readEntry(archive.get(), index, [&](const char* bytes, std::size_t n) {
        sum.add(bytes, n);
        size += n;
        // Short writes continue from where they stopped and EINTR retries; any other failure, or a
        // zero write, stops writing and the read.
        while (n > 0 && written) {
            const ssize_t put = ::write(fd, bytes, n);
            if (put < 0 && errno == EINTR)
                continue;
            written = put > 0;
            if (written) {
                bytes += put;
                n -= static_cast<std::size_t>(put);
            }
        }
        return written && size <= entry.size;
    });
    // fsync counts only if every write succeeded; the descriptor is closed either way.
    written = written && ::fsync(fd) == 0;
    ::close(fd);
    if (!written)
        return target + " could not be written: " + std::strerror(errno) + ".";
    // The length and hash are checked on what was streamed, so the target already holds the bytes
    // when this error is returned.
    if (!read || size != entry.size || sum.hex() != entry.sha256)
        return "The copy of " + entry.name + " in the archive changed while it was restored.";
    return {};
}

std::string writeArchive(const std::string& path, const std::vector<ArchiveSource>& sources,
                         const std::string& manifestText) {
    int code = 0;
    // Every file the library makes on the way (its temporary file included) is private.
    PrivateUmask privateFiles;
    // ZIP_EXCL makes the open fail when path already exists, so no earlier file is overwritten.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (archive == nullptr) {
        zip_error_t why;
        zip_error_init_with_code(&why, code);
        std::string error = path + " could not be created: " + zip_error_strerror(&why) + ".";
        zip_error_fini(&why);
        return error;
    }
    // The message is built before zip_discard because zip_strerror needs the archive still open;
    // discarding writes nothing to path.
    const auto fail = [&](const std::string& what) {
        std::string error = what + ": " + zip_strerror(archive) + ".";
        zip_discard(archive);
        return error;
    };
    for (const ArchiveSource& source : sources) {
        // libzip reads the source files when zip_close runs, so they must still exist then.
        zip_source_t* data = zip_source_file(archive, source.path.c_str(), 0, -1);
        if (data == nullptr)
            return fail(source.name + " could not be added");
        const zip_int64_t index =
            zip_file_add(archive, source.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that zip_file_add refused still belongs to the caller and must be freed;
            // once added, the archive owns it.
            zip_source_free(data);
            return fail(source.name + " could not be added");
        }
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index),
                           static_cast<time_t>(source.modified), 0);
    }
    // With freep 0 the buffer is not copied; manifestText stays alive until zip_close because the
    // caller holds it for the whole call.
    zip_source_t* manifest =
        zip_source_buffer(archive, manifestText.data(), manifestText.size(), 0);
    if (manifest == nullptr)
        return fail("The table of contents could not be added");
    if (zip_file_add(archive, kManifestName, manifest, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(manifest);
        return fail("The table of contents could not be added");
    }
    // A failed zip_close leaves the archive open, so fail can still read its error and discard it.
    if (zip_close(archive) != 0)
        return fail(path + " could not be written");
    ::chmod(path.c_str(), kPrivateFileMode);
    return {};
}

} // namespace vn::backup
