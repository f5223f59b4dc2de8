// Any file read through the comma-separated codec: reading never crashes and reads every byte;
// fields stay within the field limit and records within the line limit; a record made of
// several lines ends with every quoted field closed; a record's fields, written again and read
// back, come out the same.
#include "FuzzSupport.h"
#include "data/exchange/DelimitedFile.h"
#include "data/exchange/DelimitedText.h"
#include "framework/seams/ScriptedUserInterface.h"

#include <fstream>
#include <vector>

namespace {

void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = (vn::fuzz::scratchFolder() / "in.csv").string();
    writeBytes(path, bytes);

    vn::ScriptedUserInterface ui;
    vn::DelimitedFile file(ui);
    const std::int64_t opened = file.openForReading(path);
    VN_FUZZ_CHECK(opened == static_cast<std::int64_t>(size));
    if (opened == 0) {
        vn::fuzz::emptyScratchFolder();
        return 0;
    }
    std::int64_t lastLine = 0;
    std::int64_t lastOffset = 0;
    int records = 0;
    while (file.readLine()) {
        ++records;
        VN_FUZZ_CHECK(file.line().size() <= vn::DelimitedFile::kLineLimit);
        VN_FUZZ_CHECK(file.lineNumber() > lastLine);
        VN_FUZZ_CHECK(file.bytesRead() > lastOffset);
        lastLine = file.lineNumber();
        lastOffset = file.bytesRead();
        const bool joined = file.line().find('\n') != std::string::npos;
        vn::RecordExtent extent;
        extent.feed(file.line());
        // A record that went on over a line break did so to close its quote.
        VN_FUZZ_CHECK(!joined || !extent.insideQuotes());

        std::vector<std::string> fields;
        int guard = 0;
        while (file.nextField() != vn::FieldRead::None) {
            VN_FUZZ_CHECK(file.field().size() <= vn::DelimitedFile::kFieldLimit);
            fields.push_back(file.field());
            VN_FUZZ_CHECK(++guard <= static_cast<int>(vn::DelimitedFile::kLineLimit) + 1);
        }
        // Written as text fields and read back: the same fields, unless a long one had its
        // control characters blanked or lost its trailing blanks.
        std::string line;
        bool comparable = true;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string& f = fields[i];
            if (f.size() >= 256 || (!f.empty() && f.back() == ' '))
                comparable = false;
            vn::appendDelimitedField(line, i == 0, f, "@s255", false);
        }
        if (comparable) {
            std::size_t cursor = 1;
            std::string field;
            for (const std::string& f : fields) {
                VN_FUZZ_CHECK(vn::nextDelimitedField(line, cursor, field) == vn::FieldRead::Quoted);
                VN_FUZZ_CHECK(field == f);
            }
            VN_FUZZ_CHECK(vn::nextDelimitedField(line, cursor, field) == vn::FieldRead::None);
        }
        VN_FUZZ_CHECK(records <= static_cast<int>(size) + 1);
    }
    VN_FUZZ_CHECK(file.bytesRead() == static_cast<std::int64_t>(size));
    file.close();
    vn::fuzz::emptyScratchFolder();
    return 0;
}
