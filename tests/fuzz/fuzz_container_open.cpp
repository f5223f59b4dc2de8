// Opening a crafted .ENC container with the owner key, as "Decrypt File" does. Two kinds of
// input, chosen by the first byte:
//  - raw bytes written as the container file: nothing is ever restored from them, and the file
//    is left exactly as it was;
//  - a genuine container of fuzzed bytes, then changed through the database library with the
//    owner key (fields set to values of any type and size, rows added or removed, indexes and
//    columns dropped): decrypting never crashes or ends the program, writes only whole files
//    and only where the container says (kept inside the scratch folder here), and an unchanged
//    container gives back exactly the bytes that went in.
// Every run works in a folder of its own that is emptied afterwards.
#include "FuzzSupport.h"
#include "crypto/files/FileContainer.h"
#include "data/DatabaseSecrets.h"
#include "data/TableInfo.h"
#include "data/VaultDatabase.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/MessageTable.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/runtime/DayNumber.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/storage/SqlCipherConnection.h"
#include "framework/storage/SqlCipherDriver.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <sodium.h>
#include <sqlite3.h>

namespace {

using vn::ContainerOutcome;
using vn::fuzz::FuzzInput;
using Status = ContainerOutcome::Status;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One vault for the whole process: deriving the owner file key is the expensive part.
struct Vault {
    Vault() {
        std::filesystem::create_directory(folder);
        messages.add(vn::standardMessages());
        db = std::make_unique<vn::VaultDatabase>(
            driver, messages,
            vn::DatabaseSecrets{vn::SecretText(std::string(64, '4')),
                                vn::SecretText("fuzzwordlist")},
            clock);
    }
    const std::filesystem::path folder = vn::fuzz::scratchFolder() / "run";
    vn::SqlCipherDriver driver;
    vn::ScriptedUserInterface ui;
    vn::RecordingHalt halt;
    vn::MessageManager messages{ui, halt};
    vn::FakeClock clock{vn::dayNumber(2026, 12, 13), vn::joinTime(10, 30)};
    std::unique_ptr<vn::VaultDatabase> db;

    std::string path(const std::string& name) const { return (folder / name).string(); }
    void empty() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove_all(entry.path());
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
};

Vault& vault() {
    static Vault* const made = new Vault;
    return *made;
}

// Decrypts; a container without a source path is answered with "chosen" in the run folder.
ContainerOutcome decrypt(const std::string& container) {
    Vault& v = vault();
    try {
        return vn::FileContainer(v.db->seef(), v.clock)
            .decrypt({container, true},
                     [&](const std::string&) { return std::optional(v.path("chosen")); });
    } catch (const vn::HaltRequested& halt) {
        std::fprintf(stderr, "decrypting a container ended the program: %s\n",
                     halt.haltText.c_str());
        std::abort();
    }
}

// ---- changing a genuine container through the database library ---------------------------

constexpr const char* kColumns[] = {
    "EF:ID",     "EF:PASSWORD", "EF:DESCRIPTION", "EF:ORIGINALFILENAME",
    "EF:BINARY", "_vn_row",     "_vn_version"};
constexpr std::size_t kColumnCount = std::size(kColumns);
constexpr int kSourcePathColumn = 3;

class ContainerEditor {
public:
    explicit ContainerEditor(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        const vn::FileKey& key = vault().db->ownerFileKey();
        std::string text(3 + 2 * vn::kFileKeyBytes, '\0');
        text[0] = 'x';
        text[1] = '\'';
        sodium_bin2hex(text.data() + 2, 2 * vn::kFileKeyBytes + 1, key.bytes(), vn::kFileKeyBytes);
        text.back() = '\'';
        sqlite3_key_v2(m_db, "main", text.data(), static_cast<int>(text.size()));
        sodium_memzero(text.data(), text.size());
        run("PRAGMA cipher_page_size = " + std::to_string(vn::kCipherPageSize));
    }
    ~ContainerEditor() { sqlite3_close_v2(m_db); }
    ContainerEditor(const ContainerEditor&) = delete;
    ContainerEditor& operator=(const ContainerEditor&) = delete;

    void run(const std::string& sql) { sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr); }

    // Sets a column of every row to a value of the input's choosing.
    void setColumn(FuzzInput& input) {
        const std::size_t column = input.byte() % kColumnCount;
        sqlite3_stmt* stmt = nullptr;
        const std::string sql =
            std::string("UPDATE \"Records\" SET \"") + kColumns[column] + "\" = ?1";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return;
        bindValue(stmt, input, column == kSourcePathColumn);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
    }

    void dropIndex(FuzzInput& input) {
        std::vector<std::string> names;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_master WHERE type = 'index'", -1,
                               &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        const std::uint8_t pick = input.byte();
        if (!names.empty())
            run("DROP INDEX \"" + names[pick % names.size()] + "\"");
    }

private:
    // A value of any storage class. A source path only ever names a file in the run folder
    // (as text or as a BLOB), so that a decryption cannot write anywhere else.
    static void bindValue(sqlite3_stmt* stmt, FuzzInput& input, bool sourcePath) {
        std::uint8_t kind = input.byte() % 6;
        std::string bytes(input.text(200));
        if (kind == 5) // long: past every field width, up to 64 KiB
            bytes = std::string(static_cast<std::size_t>(input.byte()) * 257,
                                bytes.empty() ? 'a' : bytes[0]);
        if (sourcePath) {
            for (char& c : bytes)
                c = static_cast<char>('a' + static_cast<unsigned char>(c) % 26);
            if (!bytes.empty())
                bytes = vault().path(bytes.substr(0, 100));
            if (kind == 1 || kind == 2)
                kind = 3;
        }
        switch (kind) {
        case 0:
            sqlite3_bind_null(stmt, 1);
            break;
        case 1: {
            std::uint64_t number = 0;
            for (const char c : bytes.substr(0, 8))
                number = number * 256 + static_cast<unsigned char>(c);
            sqlite3_bind_int64(stmt, 1, static_cast<std::int64_t>(number - 3));
            break;
        }
        case 2:
            sqlite3_bind_double(stmt, 1, bytes.empty() ? -0.5 : 1e300 / bytes.size());
            break;
        case 3:
        case 5:
            sqlite3_bind_text(stmt, 1, bytes.data(), static_cast<int>(bytes.size()),
                              SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_blob(stmt, 1, bytes.data(), static_cast<int>(bytes.size()),
                              SQLITE_TRANSIENT);
            break;
        }
    }

    sqlite3* m_db = nullptr;
};

void alter(const std::string& container, FuzzInput& input, int changes) {
    ContainerEditor editor(container);
    for (int i = 0; i < changes; ++i) {
        switch (input.byte() % 8) {
        case 0:
        case 1:
        case 2:
            editor.setColumn(input);
            break;
        case 3:
            editor.run("DELETE FROM \"Records\"");
            break;
        case 4: // a second row, allowed once the unique index is gone
            editor.run("INSERT INTO \"Records\" (\"EF:ID\", \"EF:PASSWORD\", \"EF:DESCRIPTION\", "
                       "\"EF:ORIGINALFILENAME\", \"EF:BINARY\") SELECT \"EF:ID\", "
                       "\"EF:PASSWORD\", \"EF:DESCRIPTION\", \"EF:ORIGINALFILENAME\", "
                       "zeroblob(3) FROM \"Records\"");
            break;
        case 5:
            editor.dropIndex(input);
            break;
        case 6:
            editor.run(std::string("ALTER TABLE \"Records\" DROP COLUMN \"") +
                       kColumns[input.byte() % 5] + "\"");
            break;
        default:
            editor.run("ALTER TABLE \"Records\" ADD COLUMN \"extra\" TEXT DEFAULT 'x'");
            break;
        }
    }
}

bool insideRunFolder(const std::string& path) {
    return std::filesystem::path(path).parent_path() == vault().folder;
}

void rawContainer(std::string_view bytes) {
    Vault& v = vault();
    const std::string container = v.path("RAW.ENC");
    writeBytes(container, bytes);
    const ContainerOutcome outcome = decrypt(container);
    if (outcome.status != Status::Done) {
        VN_FUZZ_CHECK(readBytes(container) == bytes);
        VN_FUZZ_CHECK(v.names() == std::vector<std::string>{"RAW.ENC"});
        return;
    }
    // Only a genuine container (a seed of the corpus) can get this far.
    VN_FUZZ_CHECK(insideRunFolder(outcome.writtenPath));
    VN_FUZZ_CHECK(std::filesystem::is_regular_file(outcome.writtenPath));
}

void craftedContainer(FuzzInput& input) {
    Vault& v = vault();
    const int changes = input.byte() % 5;
    const std::string contents(input.text(255));
    const std::string source = v.path("SOURCE.BIN");
    writeBytes(source, contents);
    const ContainerOutcome encrypted =
        vn::FileContainer(v.db->seef(), v.clock).encrypt({source, false, false});
    VN_FUZZ_CHECK(encrypted.status == Status::Done);
    const std::string container = encrypted.writtenPath;
    std::filesystem::remove(source);

    alter(container, input, changes);
    const std::vector<std::string> before = v.names();
    const ContainerOutcome outcome = decrypt(container);
    if (changes == 0) {
        VN_FUZZ_CHECK(outcome.status == Status::Done);
        VN_FUZZ_CHECK(outcome.writtenPath == source);
        VN_FUZZ_CHECK(readBytes(source) == contents);
    }
    if (outcome.status == Status::Done) {
        VN_FUZZ_CHECK(insideRunFolder(outcome.writtenPath));
        VN_FUZZ_CHECK(std::filesystem::is_regular_file(outcome.writtenPath));
        VN_FUZZ_CHECK(!std::filesystem::exists(container)); // deleted as asked
    } else {
        // Nothing restored, nothing half-written beside the container.
        VN_FUZZ_CHECK(v.names() == before);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    if (input.byte() % 2 == 0)
        rawContainer(input.rest());
    else
        craftedContainer(input);
    vault().empty();
    return 0;
}
