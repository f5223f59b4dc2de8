/*
 * Converts an archive to and from a map of entry name to bytes with libzip, so a test can edit
 * entries and write a changed copy. readZip opens read-only and reads each entry by index into a
 * buffer sized from its stat; an archive that does not open gives an empty map. writeZip truncates
 * the target and adds every entry from the map's own buffers, which libzip reads only when the
 * archive is closed.
 */
#pragma once

// Reading and rewriting archives behind the engine's back, to check what it wrote and to make
// damaged ones.
#include <functional>
#include <map>
#include <string>
#include <zip.h>

namespace vn::test {

// Entry name → contents.
inline std::map<std::string, std::string> readZip(const std::string& path) {
    std::map<std::string, std::string> entries;
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr)
        return entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t info;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &info);
        // Sized before reading, so an entry that fails to open still appears, as that many zero
        // bytes.
        std::string bytes(info.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (file != nullptr) {
            zip_fread(file, bytes.data(), bytes.size());
            zip_fclose(file);
        }
        entries[info.name] = bytes;
    }
    zip_discard(archive);
    return entries;
}

inline bool writeZip(const std::string& path, const std::map<std::string, std::string>& entries) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr)
        return false;
    for (const auto& [name, bytes] : entries) {
        // The buffer is not copied here; it is read at zip_close below, while the caller's map is
        // still alive.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    // libzip writes the archive at close, so only this result says whether the file was made.
    return zip_close(archive) == 0;
}

} // namespace vn::test
