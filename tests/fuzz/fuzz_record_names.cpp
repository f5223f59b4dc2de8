// Any physical table name and any driver option text. A name splits into a file and a table
// that put together give the name back; a container's name always opens exactly its own file;
// an option is taken only in one of its spellings, keeps its values in range, and the driver
// takes and refuses the same texts the parser does. No table is opened here, so a name never
// touches a file.
#include "FuzzSupport.h"
#include "crypto/files/ContainerTable.h"
#include "data/TableInfo.h"
#include "framework/runtime/Utf8.h"
#include "framework/storage/DriverOption.h"
#include "framework/storage/FileKey.h"
#include "framework/storage/RecordFileName.h"
#include "framework/storage/SqlCipherDriver.h"

#include <cctype>
#include <string>

namespace {

using vn::fuzz::FuzzInput;

// Blanks as the option parser counts them: any white space.
std::string spaceTrimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0)
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0)
        text.remove_suffix(1);
    return std::string(text);
}

void checkName(std::string_view physical) {
    vn::RecordFileName name;
    name.file = "unchanged";
    const bool parsed = vn::parseRecordFileName(physical, name);
    if (!parsed) {
        VN_FUZZ_CHECK(name.file == "unchanged");
        return;
    }
    VN_FUZZ_CHECK(!name.file.empty() && !name.table.empty());
    VN_FUZZ_CHECK(name.file.find('\0') == std::string::npos);
    VN_FUZZ_CHECK(name.table.find('\0') == std::string::npos);
    VN_FUZZ_CHECK(name.file.back() != '/');

    // The file part as written, with ".TPS" added only when it had no extension, and the
    // table after the last "\!" (or the single table).
    const std::size_t mark = physical.rfind("\\!");
    const std::string_view filePart = physical.substr(0, mark);
    VN_FUZZ_CHECK(name.file == filePart ||
                  (name.file == std::string(filePart) + vn::kDefaultExtension));
    VN_FUZZ_CHECK(name.table == (mark == std::string_view::npos ? std::string(vn::kSingleTableName)
                                                                : physical.substr(mark + 2)));
    // Written back as "<file>\!<table>", the same parts come out.
    if (name.file == filePart) {
        vn::RecordFileName again;
        VN_FUZZ_CHECK(vn::parseRecordFileName(name.file + "\\!" + name.table, again));
        VN_FUZZ_CHECK(again.file == name.file && again.table == name.table);
    }
}

// A container is opened by a name that names exactly its file, or not at all.
void checkContainerName(std::string_view file) {
    std::string physical;
    if (!vn::ContainerTable::physicalNameFor(std::string(file), physical))
        return;
    vn::RecordFileName name;
    VN_FUZZ_CHECK(vn::parseRecordFileName(physical, name));
    VN_FUZZ_CHECK(name.file == file);
    VN_FUZZ_CHECK(name.table == vn::kSingleTableName);
}

void checkOption(std::string_view text, vn::RecordTable& table) {
    vn::DriverOption option;
    const bool parsed = vn::parseDriverOption(text, option);
    VN_FUZZ_CHECK((table.sendOption(text) == 0) == parsed);
    if (!parsed)
        return;
    const std::size_t equals = text.find('=');
    VN_FUZZ_CHECK(equals != std::string_view::npos);
    const std::string value = spaceTrimmed(text.substr(equals + 1));
    std::string written;
    if (option.kind == vn::DriverOption::Kind::Recover) {
        VN_FUZZ_CHECK(option.seconds >= 0 && option.seconds <= vn::kMaxRecoverSeconds);
        VN_FUZZ_CHECK(!value.empty() && value.size() <= 4);
        VN_FUZZ_CHECK(std::stoi(value) == option.seconds);
        written = "Recover=" + std::to_string(option.seconds);
    } else {
        VN_FUZZ_CHECK(vn::equalsIgnoreCase(value, option.enabled ? "on" : "off"));
        written = std::string("QUICKSCAN=") + (option.enabled ? "on" : "off");
    }
    // The option written in its own spelling reads back the same.
    vn::DriverOption again;
    VN_FUZZ_CHECK(vn::parseDriverOption(written, again));
    VN_FUZZ_CHECK(again.kind == option.kind && again.enabled == option.enabled &&
                  again.seconds == option.seconds);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::string_view physical = input.untilNul();
    const std::string_view option = input.rest();

    checkName(physical);
    checkContainerName(physical);

    static vn::SqlCipherDriver driver;
    const auto table =
        driver.table(vn::seefTable().description, std::string(physical), vn::FileKey::none());
    checkOption(option, *table);
    return 0;
}
