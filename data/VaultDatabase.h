#pragma once

#include "data/DatabaseSecrets.h"
#include "data/TableInfo.h"
#include "framework/files/FileManager.h"
#include "framework/files/RelationManager.h"
#include "framework/files/TableRules.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vn {

class Clock;
class MessageManager;
class RecordFileDriver;

// Every table of the vault behind its file manager, with its checks, initial values and
// relations (a user's accounts follow the user's name and go with the user; a level in use
// cannot be deleted), and the files of a data folder made ready for use.
class VaultDatabase {
public:
    VaultDatabase(RecordFileDriver& driver, MessageManager& messages,
                  const DatabaseSecrets& secrets, Clock& clock);
    ~VaultDatabase();
    VaultDatabase(const VaultDatabase&) = delete;
    VaultDatabase& operator=(const VaultDatabase&) = delete;

    // The database owner key: the owner password of the encrypted files and the key of the
    // field ciphers.
    const SecretText& ownerKey() const { return m_ownerKey; }
    // The key of the owner's record files; for a configured constant it carries the earlier key
    // (of the digits alone), under which files made before are opened and then re-encrypted.
    const FileKey& ownerFileKey() const { return m_ownerFileKey; }

    // The key of the word-list file.
    const FileKey& wordListFileKey() const { return m_wordListKey; }

    FileManager& users() { return *m_users; }
    FileManager& passwords() { return *m_passwords; }
    FileManager& configuration() { return *m_configuration; }
    FileManager& levels() { return *m_levels; }
    FileManager& words() { return *m_words; }
    FileManager& scriptPaste() { return *m_scriptPaste; }
    FileManager& syncFile() { return *m_syncFile; }
    FileManager& seef() { return *m_seef; }
    RelationManager& userRelations() { return *m_userRelations; }
    RelationManager& levelRelations() { return *m_levelRelations; }

    struct Problem {
        std::string table; // display name
        std::string text;  // what is wrong, for the person
    };
    // Creates the files of the data folder that are missing, checks every table's structure
    // version (upgrading older ones) and seeds an empty word list from the delivered list.
    // Answers what stands in the way of using the folder; empty when all is well.
    // A folder whose main file is empty or missing while the vault's other files are there is
    // not used: a new, empty main file would hide the loss.
    std::vector<Problem> prepareDataFolder();

private:
    std::optional<Problem> lostMainFile() const;
    std::unique_ptr<FileManager> makeManager(const TableInfo& info, FileKey key);

    RecordFileDriver& m_driver;
    MessageManager& m_messages;
    Clock& m_clock;
    SecretText m_ownerKey;
    FileKey m_ownerFileKey;
    FileKey m_wordListKey;
    std::vector<std::unique_ptr<FieldRules>> m_rules;
    std::unique_ptr<FileManager> m_users, m_passwords, m_configuration, m_levels, m_words,
        m_scriptPaste, m_syncFile, m_seef;
    std::unique_ptr<RelationManager> m_userRelations, m_levelRelations;
};

} // namespace vn
