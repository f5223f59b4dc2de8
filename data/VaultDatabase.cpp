/*
 * Wires the vault's tables to the record-file driver. The constructor derives the owner, word-list
 * and plain file keys from the configured secrets and creates one FileManager, with its field
 * rules, per table. It then links Users to Passwords and Levels to Users so that renames and
 * deletions carry through. prepareDataFolder, run before the tables are used, refuses a vault
 * whose main file is lost. It then creates or opens each table's file, checks its structure
 * version, and seeds an empty word list from the delivered list.
 */
#include "data/VaultDatabase.h"

#include "data/StructureVersions.h"
#include "data/WordListSeed.h"
#include "framework/seams/Clock.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordFileDriver.h"
#include "framework/storage/RecordFileName.h"

#include <filesystem>
#include <fstream>

namespace vn {
namespace {

using namespace file_code;

int fieldOf(const TableInfo& info, const std::string& name) {
    // Both helpers return whatever index the description gives for the name; the constructor calls
    // them only with names declared in the table files.
    return info.description->fieldIndex(name);
}

int keyOf(const TableInfo& info, const std::string& name) {
    return info.description->keyIndex(name);
}

// The file (in the data folder) that holds the table.
std::string fileOf(const TableInfo& info) {
    RecordFileName name;
    // A physical name that cannot be parsed gives an empty path.
    return parseRecordFileName(info.physicalName, name) ? name.file : std::string();
}

// The key of the owner's record files. A file made before they were keyed by the whole
// constant opens with the earlier key, and is re-encrypted under this one when written.
FileKey ownerFileKeyFor(const std::string& constant) {
    // Example: with the built-in constant both passwords are the same rewritten text, so the plain
    // key is returned. With any other constant the whole text keys the file, and the rewritten
    // text is still accepted for opening.
    const SecretText password = fileKeyPassword(constant);
    const FileKey key = FileKey::fromOwnerPassword(password.str());
    const SecretText earlier = earlierFileKeyPassword(constant);
    if (earlier.str() == password.str())
        return key; // the built-in constant: its files never had another key
    return key.withEarlierPassword(earlier.str(), EarlierKeyUse::Reencrypt);
}

} // namespace

VaultDatabase::VaultDatabase(RecordFileDriver& driver, MessageManager& messages,
                             const DatabaseSecrets& secrets, Clock& clock)
    : m_driver(driver), m_messages(messages), m_clock(clock),
      m_ownerKey(buildOwnerKey(secrets.ownerKeyConstant.str())),
      m_ownerFileKey(ownerFileKeyFor(secrets.ownerKeyConstant.str())),
      m_wordListKey(FileKey::fromOwnerPassword(secrets.wordListPassword.str())) {
    // The users, passwords, settings and levels files share the owner file key, which re-encrypts
    // a file still under the earlier key when it is written.
    m_users = makeManager(usersTable(), m_ownerFileKey);
    m_passwords = makeManager(passwordsTable(), m_ownerFileKey);
    m_configuration = makeManager(configurationTable(), m_ownerFileKey);
    m_levels = makeManager(levelsTable(), m_ownerFileKey);
    m_words = makeManager(wordsTable(), m_wordListKey);
    m_scriptPaste = makeManager(scriptPasteTable(), FileKey::none());
    // Synchronisation files and containers go to other databases and other copies of the
    // program, which may still know only the earlier key: they keep the key they were made with.
    const FileKey travelling = m_ownerFileKey.withEarlierKeyUse(EarlierKeyUse::OpenOnly);
    m_syncFile = makeManager(syncFileTable(), travelling);
    m_seef = makeManager(seefTable(), travelling);

    // A user's accounts carry the user's name: renaming moves them, deleting removes them.
    m_userRelations = std::make_unique<RelationManager>(*m_users);
    RelationLink accounts;
    accounts.child = m_passwords.get();
    // The child key P_:KEYSERVICE starts with P_:USER, so a user's accounts lie together in it,
    // where they can be matched by the user's name.
    accounts.childKey = keyOf(passwordsTable(), "P_:KEYSERVICE");
    accounts.fields = {{fieldOf(usersTable(), "U_:NAME"), fieldOf(passwordsTable(), "P_:USER")}};
    accounts.onUpdate = LinkUpdate::Cascade;
    accounts.onDelete = LinkDelete::Cascade;
    m_userRelations->addLink(accounts);

    // Users follow a renumbered level; a level in use cannot be deleted.
    m_levelRelations = std::make_unique<RelationManager>(*m_levels);
    RelationLink levelUsers;
    levelUsers.child = m_users.get();
    // Passing the users' relations lets a change that cascades from a level run on through each
    // user's own link to accounts.
    levelUsers.childRelations = m_userRelations.get();
    // U_:KEYLEVEL starts with U_:LEVEL, so all users of one level are found together.
    levelUsers.childKey = keyOf(usersTable(), "U_:KEYLEVEL");
    levelUsers.fields = {{fieldOf(levelsTable(), "LEV:LEVEL"), fieldOf(usersTable(), "U_:LEVEL")}};
    levelUsers.onUpdate = LinkUpdate::Cascade;
    levelUsers.onDelete = LinkDelete::Restrict;
    m_levelRelations->addLink(levelUsers);
}

VaultDatabase::~VaultDatabase() = default;

// Builds a manager from the table's declared setup and attaches a FieldRules object. The database
// keeps that object in m_rules, since the manager is given only a raw pointer to it.
std::unique_ptr<FileManager> VaultDatabase::makeManager(const TableInfo& info, FileKey key) {
    FileManagerSetup setup;
    setup.description = info.description;
    setup.physicalName = info.physicalName;
    setup.key = std::move(key);
    setup.label = info.dictionaryName;
    setup.displayName = info.displayName;
    setup.keyDescriptions = info.keyDescriptions;
    setup.autoNumberKey = info.autoNumberKey;
    auto manager = std::make_unique<FileManager>(setup, m_driver, m_messages);

    auto rules = std::make_unique<FieldRules>();
    if (info.initialValues) {
        // The lambda holds a reference to the TableInfo, a static that lasts for the whole
        // program, and asks the clock for today each time a record is primed.
        Clock* clock = &m_clock;
        rules->initial = [&info, clock](RecordBuffer& r) {
            info.initialValues(r, clock->today());
        };
    }
    rules->beforeValidateAll = info.beforeWrite;
    // Range checks are turned from field names into field indices once, here.
    for (const RangeCheck& check : info.rangeChecks)
        rules->ranges.push_back(
            {fieldOf(info, check.field), check.low, check.high, check.fieldText, check.rangeText});
    manager->setRules(rules.get());
    m_rules.push_back(std::move(rules));
    return manager;
}

std::optional<VaultDatabase::Problem> VaultDatabase::lostMainFile() const {
    // The Users file is the main file. It counts as lost when it is missing or zero bytes long.
    const std::string main = fileOf(usersTable());
    std::error_code error;
    const bool exists = std::filesystem::exists(main, error);
    // If exists() cannot check the path it returns false and sets error, so the file is treated as
    // missing.
    if (exists && std::filesystem::file_size(main, error) != 0)
        return std::nullopt;
    bool vaultFilesPresent = false;
    // Either the Levels file or the favourites file shows that a vault was set up in this folder.
    for (const TableInfo* other : {&levelsTable(), &scriptPasteTable()})
        vaultFilesPresent = vaultFilesPresent || std::filesystem::exists(fileOf(*other), error);
    if (!vaultFilesPresent)
        return std::nullopt; // a new vault, or the start of one that never got further
    const std::string state = exists ? " is damaged: it is empty" : " is missing";
    return Problem{main, "The file " + main + state +
                             ", while the other files of this vault are in the folder. Restore "
                             "it from a backup, or use an empty folder for a new vault. Nothing "
                             "was changed."};
}

std::vector<VaultDatabase::Problem> VaultDatabase::prepareDataFolder() {
    if (std::optional<Problem> lost = lostMainFile())
        return {*lost};
    std::vector<Problem> problems;
    struct Prepared {
        const TableInfo* info;
        const FileKey* key;
    };
    // The sync file and the container are not prepared here. Favourites get the plain key through
    // a null pointer.
    const Prepared tables[] = {
        {&configurationTable(), &m_ownerFileKey}, {&passwordsTable(), &m_ownerFileKey},
        {&scriptPasteTable(), nullptr},           {&usersTable(), &m_ownerFileKey},
        {&wordsTable(), &m_wordListKey},          {&levelsTable(), &m_ownerFileKey},
    };
    const FileKey plain = FileKey::none();
    for (const Prepared& p : tables) {
        const FileKey& key = p.key != nullptr ? *p.key : plain;
        auto table = m_driver.table(p.info->description, p.info->physicalName, key);
        int code = table->create();
        // A folder or file without write access is used read-only: its tables are opened that
        // way later, with the notice that says so.
        std::error_code error;
        // Access denied counts as read-only only when the file already exists; denied without the
        // file stays an error.
        const bool readOnly =
            code == kAccessDenied && std::filesystem::exists(fileOf(*p.info), error);
        if (readOnly) {
            code = table->open(kModeReadOnlyShared);
            // Opened and closed only to confirm that the file can be read.
            table->close();
        }
        if (code != kOk) {
            problems.push_back({p.info->displayName, "The file could not be created or opened: " +
                                                         table->lastDriverText() + " (" +
                                                         std::to_string(code) + ")."});
            // A file that cannot be opened gets no version check.
            continue;
        }
        const VersionResult version =
            readOnly ? readStructureVersion(m_driver, *p.info, p.info->physicalName, key)
                     : checkStructureVersion(m_driver, *p.info, p.info->physicalName, key);
        if (version.status == VersionStatus::Newer) {
            problems.push_back({p.info->displayName,
                                "The file was written by a newer version of Varnolt (structure " +
                                    std::to_string(version.storedVersion) + ")."});
        } else if (version.status == VersionStatus::Failed && readOnly &&
                   version.code == kAccessDenied) {
            // Only a read-only file that is older than this program reaches this case, through
            // readStructureVersion's kAccessDenied, so it gets its own message.
            problems.push_back({p.info->displayName,
                                "The file was written by an older version of Varnolt and cannot "
                                "be brought up to date without write access."});
        } else if (version.status == VersionStatus::Failed) {
            problems.push_back(
                {p.info->displayName, "The file's structure version could not be checked (" +
                                          std::to_string(version.code) + ")."});
        }
        // The word list is seeded only when it is writable, opens, is empty and a delivered list
        // path exists. A version problem reported above does not stop the seeding.
        if (!readOnly && p.info == &wordsTable() && table->open(kModeReadWriteShared) == kOk) {
            std::int64_t count = 0;
            const std::string list = deliveredWordListPath();
            if (table->recordCount(count) == kOk && count == 0 && !list.empty()) {
                std::ifstream in(list);
                seedWordList(m_driver, *table, in);
            }
        }
    }
    return problems;
}

} // namespace vn
