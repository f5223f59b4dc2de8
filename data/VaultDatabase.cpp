#include "data/VaultDatabase.h"

#include "data/StructureVersions.h"
#include "data/WordListSeed.h"
#include "framework/seams/Clock.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordFileDriver.h"

#include <fstream>

namespace vn {
namespace {

using namespace file_code;

int fieldOf(const TableInfo& info, const std::string& name) {
    return info.description->fieldIndex(name);
}

int keyOf(const TableInfo& info, const std::string& name) {
    return info.description->keyIndex(name);
}

} // namespace

VaultDatabase::VaultDatabase(RecordFileDriver& driver, MessageManager& messages,
                             const DatabaseSecrets& secrets, Clock& clock)
    : m_driver(driver), m_messages(messages), m_clock(clock),
      m_ownerKey(buildOwnerKey(secrets.ownerKeyConstant.str())),
      m_ownerFileKey(FileKey::fromOwnerPassword(m_ownerKey.str())),
      m_wordListKey(FileKey::fromOwnerPassword(secrets.wordListPassword.str())) {
    m_users = makeManager(usersTable(), m_ownerFileKey);
    m_passwords = makeManager(passwordsTable(), m_ownerFileKey);
    m_configuration = makeManager(configurationTable(), m_ownerFileKey);
    m_levels = makeManager(levelsTable(), m_ownerFileKey);
    m_words = makeManager(wordsTable(), m_wordListKey);
    m_scriptPaste = makeManager(scriptPasteTable(), FileKey::none());
    m_syncFile = makeManager(syncFileTable(), m_ownerFileKey);
    m_seef = makeManager(seefTable(), m_ownerFileKey);

    // A user's accounts carry the user's name: renaming moves them, deleting removes them.
    m_userRelations = std::make_unique<RelationManager>(*m_users);
    RelationLink accounts;
    accounts.child = m_passwords.get();
    accounts.childKey = keyOf(passwordsTable(), "P_:KEYSERVICE");
    accounts.fields = {{fieldOf(usersTable(), "U_:NAME"), fieldOf(passwordsTable(), "P_:USER")}};
    accounts.onUpdate = LinkUpdate::Cascade;
    accounts.onDelete = LinkDelete::Cascade;
    m_userRelations->addLink(accounts);

    // Users follow a renumbered level; a level in use cannot be deleted.
    m_levelRelations = std::make_unique<RelationManager>(*m_levels);
    RelationLink levelUsers;
    levelUsers.child = m_users.get();
    levelUsers.childRelations = m_userRelations.get();
    levelUsers.childKey = keyOf(usersTable(), "U_:KEYLEVEL");
    levelUsers.fields = {{fieldOf(levelsTable(), "LEV:LEVEL"), fieldOf(usersTable(), "U_:LEVEL")}};
    levelUsers.onUpdate = LinkUpdate::Cascade;
    levelUsers.onDelete = LinkDelete::Restrict;
    m_levelRelations->addLink(levelUsers);
}

VaultDatabase::~VaultDatabase() = default;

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
        Clock* clock = &m_clock;
        rules->initial = [&info, clock](RecordBuffer& r) {
            info.initialValues(r, clock->today());
        };
    }
    rules->beforeValidateAll = info.beforeWrite;
    for (const RangeCheck& check : info.rangeChecks)
        rules->ranges.push_back(
            {fieldOf(info, check.field), check.low, check.high, check.fieldText, check.rangeText});
    manager->setRules(rules.get());
    m_rules.push_back(std::move(rules));
    return manager;
}

std::vector<VaultDatabase::Problem> VaultDatabase::prepareDataFolder() {
    std::vector<Problem> problems;
    struct Prepared {
        const TableInfo* info;
        const FileKey* key;
    };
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
        if (code != kOk) {
            problems.push_back({p.info->displayName, "The file could not be created or opened: " +
                                                         table->lastDriverText() + " (" +
                                                         std::to_string(code) + ")."});
            continue;
        }
        const VersionResult version =
            checkStructureVersion(m_driver, *p.info, p.info->physicalName, key);
        if (version.status == VersionStatus::Newer) {
            problems.push_back({p.info->displayName,
                                "The file was written by a newer version of Varnolt (structure " +
                                    std::to_string(version.storedVersion) + ")."});
        } else if (version.status == VersionStatus::Failed) {
            problems.push_back(
                {p.info->displayName, "The file's structure version could not be checked (" +
                                          std::to_string(version.code) + ")."});
        }
        if (p.info == &wordsTable() && table->open(kModeReadWriteShared) == kOk) {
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
