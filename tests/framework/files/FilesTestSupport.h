/*
 * Shared fixtures for the file-manager tests: three linked table descriptions, the setups that
 * name each table's file, key and labels, and the item rules. FilesFolder moves each test into a
 * fresh storage folder and gives it a scripted user interface, a recording halt, the standard
 * messages and a SQLCipher driver. Tests build FileManagers from these setups, which then show
 * their messages through `ui`. A halt comes back as a HaltRequested exception that haltTextOf
 * turns into its text.
 */
#pragma once

#include "framework/files/FileManager.h"
#include "framework/files/RelationManager.h"
#include "framework/files/TableRules.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/storage/StorageTestSupport.h"

#include <memory>
#include <string>

namespace vn::test {

// Three linked tables shaped like the vault's: Groups (a file of its own) -> Owners -> Items
// (both in DATA), linked by group number and by owner name.
enum GroupField { kGroupNumber, kGroupText };
// Each field enum follows the field order of its table description, and each key enum follows the
// key order. A manager uses these values as indices, so reordering a description means reordering
// the matching enum.
enum GroupKey { kGroupKeyNumber, kGroupKeyText };
enum OwnerField { kOwnerName, kOwnerGroup, kOwnerNote };
enum OwnerKey { kOwnerKeyName, kOwnerKeyGroup, kOwnerKeyNote };
enum ItemField { kItemId, kItemOwner, kItemTitle, kItemWait };
enum ItemKey { kItemKeyId, kItemKeyOwner };

inline TableDescriptionPtr groupsTable() {
    // A static local builds the description once, so every manager and buffer in a test run shares
    // the same pointer.
    static const TableDescriptionPtr d = std::make_shared<const TableDescription>(
        "Groups", std::vector<FieldDescription>{longField("G:GROUP"), textField("G:TEXT", 40)},
        std::vector<KeyDescription>{{"G:KEYGROUP", {{"G:GROUP"}}, true, false},
                                    {"G:KEYTEXT", {{"G:TEXT"}}, true, true}});
    return d;
}

// O:KEYGROUP is the only key with a false first flag, so several owners may share a group.
// O:KEYNOTE pairs group with note, which is why setOwner gives each owner a distinct note.
inline TableDescriptionPtr ownersTable() {
    static const TableDescriptionPtr d = std::make_shared<const TableDescription>(
        "Owners",
        std::vector<FieldDescription>{textField("O:NAME", 20), longField("O:GROUP"),
                                      textField("O:NOTE", 20)},
        std::vector<KeyDescription>{{"O:KEYNAME", {{"O:NAME"}}, true, true},
                                    {"O:KEYGROUP", {{"O:GROUP"}, {"O:NAME"}}, false, true},
                                    {"O:KEYNOTE", {{"O:GROUP"}, {"O:NOTE"}}, true, true}});
    return d;
}

inline TableDescriptionPtr itemsTable() {
    static const TableDescriptionPtr d = std::make_shared<const TableDescription>(
        "Items",
        std::vector<FieldDescription>{longField("I:ID"), textField("I:OWNER", 20),
                                      textField("I:TITLE", 30), byteField("I:WAIT")},
        std::vector<KeyDescription>{{"I:KEYID", {{"I:ID"}}, true, false},
                                    {"I:KEYOWNER", {{"I:OWNER"}, {"I:TITLE"}}, true, true}});
    return d;
}

inline FileManagerSetup groupsSetup() {
    FileManagerSetup s;
    s.description = groupsTable();
    // The part before the backslash names the file on disk (the tests look for DATA.TPS for
    // "DATA\\!Owners"). So Groups sits in a file of its own, while Owners and Items share one
    // file.
    s.physicalName = "GRPDATA\\!Groups";
    s.key = testKey();
    s.label = "Groups";
    s.displayName = "Groups [Groups]";
    // One description per key, in key order. A duplicate-key message names the key by this text,
    // as in "for the key: Title".
    s.keyDescriptions = {"Group", "Group Text"};
    return s;
}

inline FileManagerSetup ownersSetup() {
    FileManagerSetup s;
    s.description = ownersTable();
    s.physicalName = "DATA\\!Owners";
    s.key = testKey();
    s.label = "Owners";
    s.displayName = "Owners [Owners]";
    s.keyDescriptions = {"Owner Name", "Group", "Group Note"};
    return s;
}

inline FileManagerSetup itemsSetup() {
    FileManagerSetup s;
    s.description = itemsTable();
    s.physicalName = "DATA\\!Items";
    s.key = testKey();
    s.label = "Items";
    s.displayName = "Items [Items]";
    s.keyDescriptions = {"Unique ID", "Title"};
    // Makes I:ID the number that prime and insert assign: one more than the highest in use.
    s.autoNumberKey = kItemKeyId;
    return s;
}

// Items start with a wait of 7 and must keep it within 0..199.
inline FieldRules itemRules() {
    FieldRules rules;
    // Runs when a record is primed, so a freshly primed item holds a wait of 7 before the caller
    // fills it.
    rules.initial = [](RecordBuffer& r) {
        r.setInteger(kItemWait, 7);
    };
    // The field, the low and high bounds, then the field's wording and the range wording that the
    // Range Error message puts into its text.
    rules.ranges.push_back(
        {kItemWait, 0, 199, "Seconds before start of automatic send to", "0 and 199"});
    return rules;
}

// A folder, a driver, a scripted user and the standard messages; tests work in the folder.
class FilesFolder : public StorageFolder {
protected:
    // Relative physical names resolve against the working directory, so the test moves into the
    // folder. That makes every .TPS file land there.
    void SetUp() override {
        StorageFolder::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        // The tests compare titles and texts against these standard messages.
        messages.add(standardMessages());
    }
    void TearDown() override {
        // The previous directory is restored before the base teardown runs, so the process no
        // longer sits inside the folder once teardown starts.
        std::filesystem::current_path(previous_);
        StorageFolder::TearDown();
    }

    // The titles of everything shown so far.
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& shown : ui.shown()) {
            out.push_back(shown.title);
        }
        return out;
    }

    // The halt text of what ran, or "" when it did not end the program.
    template <typename Body> std::string haltTextOf(Body body) {
        try {
            body();
        } catch (const HaltRequested& halted) {
            return halted.haltText;
        }
        return {};
    }

    ScriptedUserInterface ui;
    RecordingHalt halt;
    // Members are initialised in declaration order, so `ui` and `halt` exist before `messages`
    // binds to them. Moving these lines would bind it to unconstructed objects.
    MessageManager messages{ui, halt};
    SqlCipherDriver driver;

private:
    std::filesystem::path previous_;
};

// Clearing first keeps values from the previous record out of the buffer.
inline void setOwner(RecordBuffer& r, std::string_view name, std::int64_t group) {
    r.clear();
    r.setText(kOwnerName, name);
    r.setInteger(kOwnerGroup, group);
    r.setText(kOwnerNote, name); // notes are unique within a group
}

} // namespace vn::test
