// Any INI file, then one entry written into it: reading never crashes, a file saved unchanged
// reads back the same and saves byte for byte the same again, the written entry reads back
// as written, and entries other than the written one keep their values.
#include "FuzzSupport.h"
#include "framework/runtime/IniFile.h"
#include "framework/runtime/Utf8.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

using vn::fuzz::FuzzInput;

struct Query {
    std::string section;
    std::string key;
};

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> valuesOf(const vn::IniFile& file, const std::vector<Query>& queries) {
    std::vector<std::string> values;
    for (const Query& query : queries)
        values.push_back(file.value(query.section, query.key, "\x01missing"));
    return values;
}

// A name the program could write as a section or key: one line, no surrounding blanks, and for
// a key no "=" and no comment mark in front.
bool writableName(std::string_view name, bool isKey) {
    if (name.empty() || vn::trim(name) != name)
        return false;
    for (const char c : name)
        if (c == '\r' || c == '\n' || c == '\0' || (isKey && c == '='))
            return false;
    if (isKey && (name.front() == ';' || name.front() == '#' || name.front() == '['))
        return false;
    return true;
}

bool sameEntry(const Query& a, const Query& b) {
    return vn::equalsIgnoreCase(a.section, b.section) && vn::equalsIgnoreCase(a.key, b.key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    // Entries to look up, the entry to write and its value, then the file.
    std::vector<Query> queries;
    const int queryCount = input.byte() % 6;
    for (int i = 0; i < queryCount; ++i) {
        Query query;
        query.section = input.text(24);
        query.key = input.text(24);
        queries.push_back(query);
    }
    const Query written{std::string(input.text(24)), std::string(input.text(24))};
    const std::string value(input.text(80));
    const std::string_view fileBytes = input.rest();

    const std::string path = (vn::fuzz::scratchFolder() / "settings.ini").string();
    writeBytes(path, fileBytes);

    vn::IniFile file(path);
    const std::vector<std::string> before = valuesOf(file, queries);

    // Saved unchanged: the same values, and a second save gives the same bytes.
    VN_FUZZ_CHECK(file.save());
    const std::string firstSave = readBytes(path);
    VN_FUZZ_CHECK(file.load());
    VN_FUZZ_CHECK(valuesOf(file, queries) == before);
    VN_FUZZ_CHECK(file.save());
    VN_FUZZ_CHECK(readBytes(path) == firstSave);

    // One entry written through the one-shot path, read back through a fresh object.
    VN_FUZZ_CHECK(vn::IniFile::write(path, written.section, written.key, value));
    const vn::IniFile reread(path);
    if (writableName(written.section, false) && writableName(written.key, true)) {
        std::string expected = value;
        for (char& c : expected)
            if (c == '\r' || c == '\n')
                c = ' ';
        VN_FUZZ_CHECK(reread.value(written.section, written.key, "\x01missing") ==
                      vn::trim(expected));
        const std::vector<std::string> after = valuesOf(reread, queries);
        for (std::size_t i = 0; i < queries.size(); ++i)
            VN_FUZZ_CHECK(sameEntry(queries[i], written) || after[i] == before[i]);
    }
    // No temporary file of the save is left beside the file.
    VN_FUZZ_CHECK(vn::fuzz::scratchNames() == std::vector<std::string>{"settings.ini"});
    vn::fuzz::emptyScratchFolder();
    return 0;
}
