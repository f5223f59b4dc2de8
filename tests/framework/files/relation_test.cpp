/*
 * These tests check RelationManager cascades over three files: Groups link to Owners by group
 * number, and Owners link to Items by owner name, so a change to a group can reach items two
 * levels down. The fixture opens everything through the two managers and seeds two groups, three
 * owners and three items. stored() then reads the committed result back through a fresh driver.
 * Parameterised cases cover each update and delete mode of the Groups link. The remaining tests
 * check the messages, and check that a cascade failing part way, a blocked commit or a transaction
 * that cannot begin leaves every file unchanged.
 */
#include "FilesTestSupport.h"

#include <sqlite3.h>

namespace vn::test {
namespace {

class Relations : public FilesFolder {
protected:
    // Both links are registered before any open(), because opening a relation manager is what
    // opens the linked tables below it, as the open-count test shows.
    void SetUp() override {
        FilesFolder::SetUp();
        items.setRules(&rules);
        link(LinkUpdate::Cascade, LinkDelete::Restrict);
        // ownerLinks' link to Items has no manager below it (nullptr), so Items is the deepest
        // level; owner renames and deletes both cascade into items.
        ASSERT_TRUE(ownerLinks.addLink({&items,
                                        nullptr,
                                        kItemKeyOwner,
                                        {{kOwnerName, kItemOwner}},
                                        LinkUpdate::Cascade,
                                        LinkDelete::Cascade}));
        // Opening groupLinks opens Groups and, through ownerLinks, Owners and Items; the second
        // open adds one more count to Owners and Items.
        ASSERT_EQ(groupLinks->open(), FileLevel::Ok);
        ASSERT_EQ(ownerLinks.open(), FileLevel::Ok);
        // Seed data: ann and bob are in group 1, cy is in group 2; ann owns mail and bank, bob
        // owns shop.
        addGroup(1, "one");
        addGroup(2, "two");
        addOwner("ann", 1);
        addOwner("bob", 1);
        addOwner("cy", 2);
        addItem("ann", "mail");
        addItem("ann", "bank");
        addItem("bob", "shop");
    }

    // Groups -> Owners with the given modes (the vault links levels to users this way).
    void link(LinkUpdate onUpdate, LinkDelete onDelete) {
        groupLinks.reset();
        groupLinks = std::make_unique<RelationManager>(groups);
        ASSERT_TRUE(groupLinks->addLink({&owners,
                                         &ownerLinks,
                                         kOwnerKeyGroup,
                                         {{kGroupNumber, kOwnerGroup}},
                                         onUpdate,
                                         onDelete}));
    }

    void addGroup(std::int64_t number, std::string_view text) {
        // The record is cleared first so that no field left from the previous group is carried
        // into the new one.
        groups.record().clear();
        groups.record().setInteger(kGroupNumber, number);
        groups.record().setText(kGroupText, text);
        ASSERT_EQ(groups.insert(), FileLevel::Ok);
    }
    void addOwner(std::string_view name, std::int64_t group) {
        setOwner(owners.record(), name, group);
        ASSERT_EQ(owners.insert(), FileLevel::Ok);
    }
    void addItem(std::string_view owner, std::string_view title) {
        // prime() prepares a new item record before owner and title are set; the form tests show
        // it fills the initial values and reserves an auto number.
        ASSERT_EQ(items.prime(), FileLevel::Ok);
        items.record().setText(kItemOwner, owner);
        items.record().setText(kItemTitle, title);
        ASSERT_EQ(items.insert(), FileLevel::Ok);
    }

    void fetchGroup(std::int64_t number) {
        // Only the key field is set before the fetch, so whatever the buffer held before cannot
        // affect the lookup.
        groups.record().clear();
        groups.record().setInteger(kGroupNumber, number);
        ASSERT_EQ(groups.fetch(kGroupKeyNumber, true), FileLevel::Ok);
    }
    void fetchOwner(std::string_view name) {
        owners.record().clear();
        owners.record().setText(kOwnerName, name);
        ASSERT_EQ(owners.fetch(kOwnerKeyName, true), FileLevel::Ok);
    }

    // What is stored, read with a driver of its own (so nothing uncommitted is seen).
    struct Stored {
        std::vector<std::int64_t> groups;
        std::vector<std::string> owners; // "name/group"
        std::vector<std::string> items;  // "owner/title"
        // The defaulted equality lets a test compare a whole snapshot taken before an operation
        // with one taken after it.
        bool operator==(const Stored&) const = default;
    };
    // Opens the three tables on a fresh driver and walks each table by a key, so every list comes
    // out in that key's order: groups by number, owners by name, items by owner (for example
    // "ann/bank" before "ann/mail").
    Stored stored() {
        SqlCipherDriver fresh;
        Stored s;
        auto g = fresh.table(groupsTable(), "GRPDATA\\!Groups", testKey());
        auto o = fresh.table(ownersTable(), "DATA\\!Owners", testKey());
        auto i = fresh.table(itemsTable(), "DATA\\!Items", testKey());
        // EXPECT is used instead of ASSERT because gtest's ASSERT cannot return from a function
        // that returns a value.
        EXPECT_EQ(g->open(0x40), 0);
        EXPECT_EQ(o->open(0x40), 0);
        EXPECT_EQ(i->open(0x40), 0);
        RecordBuffer gr(groupsTable());
        g->setPosition({kGroupKeyNumber});
        while (g->next(gr) == 0) {
            s.groups.push_back(gr.integer(kGroupNumber));
        }
        RecordBuffer ow(ownersTable());
        o->setPosition({kOwnerKeyName});
        while (o->next(ow) == 0) {
            s.owners.push_back(std::string(ow.text(kOwnerName)) + "/" +
                               std::to_string(ow.integer(kOwnerGroup)));
        }
        RecordBuffer it(itemsTable());
        i->setPosition({kItemKeyOwner});
        while (i->next(it) == 0) {
            s.items.push_back(std::string(it.text(kItemOwner)) + "/" +
                              std::string(it.text(kItemTitle)));
        }
        return s;
    }

    // Members are built in declaration order, so rules exists before items refers to it, and both
    // managers exist before ownerLinks and groupLinks are built on them.
    FieldRules rules = itemRules();
    FileManager groups{groupsSetup(), driver, messages};
    FileManager owners{ownersSetup(), driver, messages};
    FileManager items{itemsSetup(), driver, messages};
    RelationManager ownerLinks{owners};
    // Held through a pointer so that link() can replace it with a manager using other modes.
    std::unique_ptr<RelationManager> groupLinks;
};

// Closing groupLinks releases only the counts it added on each table; ownerLinks' own opens of
// Owners and Items remain.
TEST_F(Relations, OpeningThroughRelationsOpensTheLinkedTablesCounted) {
    EXPECT_EQ(groups.openCount(), 1);
    EXPECT_EQ(owners.openCount(), 2); // as a table and below Groups
    EXPECT_EQ(items.openCount(), 2);
    groupLinks->close();
    EXPECT_EQ(owners.openCount(), 1);
    EXPECT_EQ(items.openCount(), 1);
    EXPECT_EQ(groups.openCount(), 0);
}

// Renaming ann to anna cascades through ownerLinks into both of her items without any message; the
// second update must also succeed, so the manager's copy of the owner has followed the renamed
// record.
TEST_F(Relations, RenamingAnOwnerMovesItsItems) {
    fetchOwner("ann");
    owners.record().setText(kOwnerName, "anna");
    ASSERT_EQ(owners.update(), FileLevel::Ok);
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_EQ(stored().items, (std::vector<std::string>{"anna/bank", "anna/mail", "bob/shop"}));
    owners.record().setText(kOwnerNote, "renamed");
    EXPECT_EQ(owners.update(), FileLevel::Ok) << "the saved record is watched at its new version";
}

// Deleting ann cascades into Items: her two items go, and bob's shop stays.
TEST_F(Relations, DeletingAnOwnerDeletesItsItems) {
    fetchOwner("ann");
    ASSERT_EQ(owners.remove(), FileLevel::Ok);
    const Stored s = stored();
    EXPECT_EQ(s.owners, (std::vector<std::string>{"bob/1", "cy/2"}));
    EXPECT_EQ(s.items, std::vector<std::string>{"bob/shop"});
}

// Group 1 becomes 10 under Cascade, so ann and bob follow while cy in group 2 is untouched; sorted
// by number, 2 comes before 10.
TEST_F(Relations, RenumberingAGroupCascadesIntoTheOtherFile) {
    fetchGroup(1);
    groups.record().setInteger(kGroupNumber, 10);
    ASSERT_EQ(groups.update(), FileLevel::Ok);
    const Stored s = stored();
    EXPECT_EQ(s.groups, (std::vector<std::int64_t>{2, 10}));
    EXPECT_EQ(s.owners, (std::vector<std::string>{"ann/10", "bob/10", "cy/2"}));
}

// Only a change to the linking field cascades. Stored holds group numbers only, so the text change
// itself is not part of the comparison, but any change to owners or items would be.
TEST_F(Relations, ChangingOtherFieldsLeavesTheLinkedRecordsAlone) {
    fetchGroup(1);
    groups.record().setText(kGroupText, "first");
    const Stored before = stored();
    ASSERT_EQ(groups.update(), FileLevel::Ok);
    EXPECT_EQ(stored(), before);
}

// The modes of the Groups -> Owners link, applied to a renumbering (1 -> 10) or a delete of
// group 1, which ann and bob belong to.
struct ModeCase {
    const char* name;
    LinkUpdate onUpdate;
    LinkDelete onDelete;
    // When remove is true, group 1 is deleted; otherwise it is renumbered from 1 to 10.
    bool remove;
    FileLevel result;
    std::vector<std::string> shown; // titles
    std::vector<std::int64_t> groups;
    std::vector<std::string> owners;
    std::vector<std::string> items;
};

// Inherits Relations' SetUp, so the seed data and default links exist before the test calls link()
// with the case's modes.
class RelationModes : public Relations, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RelationModes, LinkedRecordsFollowTheMode) {
    const ModeCase& c = GetParam();
    link(c.onUpdate, c.onDelete);
    // Both branches start from group 1, which ann and bob reference and cy does not.
    fetchGroup(1);
    FileLevel result = FileLevel::Fatal;
    if (c.remove) {
        result = groups.remove();
    } else {
        groups.record().setInteger(kGroupNumber, 10);
        result = groups.update();
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(titles(), c.shown);
    const Stored s = stored();
    EXPECT_EQ(s.groups, c.groups);
    EXPECT_EQ(s.owners, c.owners);
    EXPECT_EQ(s.items, c.items);
}

// All three seeded items, which every case keeps except the cascade delete that reaches two levels
// down.
const std::vector<std::string> kAllItems{"ann/bank", "ann/mail", "bob/shop"};

// Clear sets the linked owners' group to 0 (ann/0, bob/0); either Restrict fails with a titled
// message and leaves all three files as seeded; only DeleteCascade also removes ann's and bob's
// items.
INSTANTIATE_TEST_SUITE_P(
    Modes, RelationModes,
    ::testing::Values(ModeCase{"UpdateCascade",
                               LinkUpdate::Cascade,
                               LinkDelete::Restrict,
                               false,
                               FileLevel::Ok,
                               {},
                               {2, 10},
                               {"ann/10", "bob/10", "cy/2"},
                               kAllItems},
                      ModeCase{"UpdateClear",
                               LinkUpdate::Clear,
                               LinkDelete::Restrict,
                               false,
                               FileLevel::Ok,
                               {},
                               {2, 10},
                               {"ann/0", "bob/0", "cy/2"},
                               kAllItems},
                      ModeCase{"UpdateRestrict",
                               LinkUpdate::Restrict,
                               LinkDelete::Restrict,
                               false,
                               FileLevel::Failed,
                               {"Referential Integrity Update Error"},
                               {1, 2},
                               {"ann/1", "bob/1", "cy/2"},
                               kAllItems},
                      ModeCase{"DeleteRestrict",
                               LinkUpdate::Cascade,
                               LinkDelete::Restrict,
                               true,
                               FileLevel::Failed,
                               {"Referential Integrity Delete Error"},
                               {1, 2},
                               {"ann/1", "bob/1", "cy/2"},
                               kAllItems},
                      ModeCase{"DeleteClear",
                               LinkUpdate::Cascade,
                               LinkDelete::Clear,
                               true,
                               FileLevel::Ok,
                               {},
                               {2},
                               {"ann/0", "bob/0", "cy/2"},
                               kAllItems},
                      // Down two levels: the owners go, and their items with them.
                      ModeCase{"DeleteCascade",
                               LinkUpdate::Cascade,
                               LinkDelete::Cascade,
                               true,
                               FileLevel::Ok,
                               {},
                               {2},
                               {"cy/2"},
                               {}}),
    [](const auto& param) { return std::string(param.param.name); });

// After a restricted update, the manager puts the group number back to 1 but keeps the other
// input, so a second update saves just the new text.
TEST_F(Relations, RestrictedUpdateResetsTheLinkingFieldsAndSaysWhy) {
    link(LinkUpdate::Restrict, LinkDelete::Restrict);
    fetchGroup(1);
    groups.record().setInteger(kGroupNumber, 10);
    groups.record().setText(kGroupText, "changed");
    EXPECT_EQ(groups.update(), FileLevel::Failed);
    EXPECT_EQ(ui.last().text, "This record is referenced from the file Owners [Owners]. Linking "
                              "field(s) have been restricted from change and have been reset to "
                              "original values.");
    EXPECT_EQ(groups.record().integer(kGroupNumber), 1);
    EXPECT_EQ(groups.record().text(kGroupText), "changed") << "other fields keep the input";
    EXPECT_EQ(groups.update(), FileLevel::Ok) << "saving the rest works at once";
}

TEST_F(Relations, RestrictedDeleteNamesTheLinkedFile) {
    fetchGroup(1);
    EXPECT_EQ(groups.remove(), FileLevel::Failed);
    EXPECT_EQ(ui.last().text, "This record is referenced from the file Owners [Owners]. This "
                              "record cannot be deleted while these references exist.");
    // A group with no owners can be removed: group 3 is added and then deleted successfully.
    addGroup(3, "three");
    fetchGroup(3);
    EXPECT_EQ(groups.remove(), FileLevel::Ok) << "a group nobody uses can go";
}

// The duplicate arises inside the cascade, after the owner row and possibly one item have already
// changed; comparing with the earlier snapshot shows that every step was rolled back.
TEST_F(Relations, CascadeFailingHalfWayChangesNothing) {
    addItem("anna", "mail"); // renaming ann would make this title twice
    const Stored before = stored();
    fetchOwner("ann");
    owners.record().setText(kOwnerName, "anna");
    EXPECT_EQ(owners.update(), FileLevel::Failed);
    EXPECT_EQ(titles(), std::vector<std::string>{"Duplicate Key Error"});
    EXPECT_EQ(ui.last().text, "Adding this record creates a duplicate entry for the key: Title");
    EXPECT_EQ(stored(), before) << "ann's first item had moved already: it must be back";

    // Once the clash is gone the same buffer saves without a false conflict.
    items.record().clear();
    items.record().setText(kItemOwner, "anna");
    items.record().setText(kItemTitle, "mail");
    // Fetching by owner with anna/mail set finds the clashing item. Removing it clears the clash,
    // and the owner buffer, which still holds anna, then updates without a false conflict.
    ASSERT_EQ(items.fetch(kItemKeyOwner), FileLevel::Ok);
    ASSERT_EQ(items.remove(), FileLevel::Ok);
    EXPECT_EQ(owners.update(), FileLevel::Ok);
    EXPECT_EQ(stored().items, (std::vector<std::string>{"anna/bank", "anna/mail", "bob/shop"}));
}

TEST_F(Relations, CascadeFailingHalfWayInTheOtherFileChangesNeither) {
    // An owner of a group 5 that does not exist yet, with bob's note: moving group 1 to 5 moves
    // ann first, then bob's note clashes.
    owners.record().clear();
    owners.record().setText(kOwnerName, "zed");
    owners.record().setInteger(kOwnerGroup, 5);
    owners.record().setText(kOwnerNote, "bob");
    // zed sits in group 5 with note "bob". The error names the Group Note key, so it is moving bob
    // into group 5 that collides, after ann has already moved.
    ASSERT_EQ(owners.insert(), FileLevel::Ok);
    const Stored before = stored();
    fetchGroup(1);
    groups.record().setInteger(kGroupNumber, 5);
    EXPECT_EQ(groups.update(), FileLevel::Failed);
    EXPECT_EQ(ui.last().text,
              "Adding this record creates a duplicate entry for the key: Group Note");
    // The snapshot includes owners, so ann's move to group 5, made before the clash, must be
    // undone as well.
    EXPECT_EQ(stored(), before);
}

// Holds a read lock on a file the way another program reading it would.
class ReadLock {
public:
    // Opens the owners' file read-only through raw SQLite, gives it the test key in the x'...' hex
    // form, and starts a transaction that reads the schema, so a read lock stays held until
    // release().
    explicit ReadLock(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        static const char* hex = "0123456789abcdef";
        std::string key = "x'";
        // Each key byte becomes two hex digits, high nibble first.
        for (std::size_t i = 0; i < kFileKeyBytes; ++i) {
            key += hex[testKey().bytes()[i] >> 4U];
            key += hex[testKey().bytes()[i] & 0x0FU];
        }
        key += "'";
        sqlite3_key_v2(db_, "main", key.data(), static_cast<int>(key.size()));
        ok_ = sqlite3_exec(db_,
                           "PRAGMA cipher_page_size = 4096; BEGIN; "
                           "SELECT count(*) FROM sqlite_master;",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;
    ~ReadLock() { release(); }
    bool ok() const { return ok_; }
    // db_ is set to null after closing, so the destructor does nothing after an explicit
    // release().
    void release() {
        if (db_ != nullptr) {
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db_);
            db_ = nullptr;
        }
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

// Builds a second set of managers on another driver, with a one-second lock wait for Groups, links
// them like the fixture and fetches group 1. While ReadLock holds the owners' file, the cascading
// update cannot commit there. The groups' file must then not be committed on its own, which the
// snapshot taken after release() shows.
TEST_F(Relations, CommitThatCannotFinishInOneFileChangesNeither) {
    const Stored before = stored();
    // The lock waits of this table last a second, so that the commit gives up soon.
    FileManagerSetup setup = groupsSetup();
    setup.lockRecoverSeconds = 1;
    SqlCipherDriver second;
    FileManager quickGroups(setup, second, messages);
    FileManager secondOwners(ownersSetup(), second, messages);
    FileManager secondItems(itemsSetup(), second, messages);
    RelationManager secondOwnerLinks(secondOwners);
    secondOwnerLinks.addLink({&secondItems,
                              nullptr,
                              kItemKeyOwner,
                              {{kOwnerName, kItemOwner}},
                              LinkUpdate::Cascade,
                              LinkDelete::Cascade});
    RelationManager quickLinks(quickGroups);
    quickLinks.addLink({&secondOwners,
                        &secondOwnerLinks,
                        kOwnerKeyGroup,
                        {{kGroupNumber, kOwnerGroup}},
                        LinkUpdate::Cascade,
                        LinkDelete::Restrict});
    quickLinks.open();
    quickGroups.record().setInteger(kGroupNumber, 1);
    ASSERT_EQ(quickGroups.fetch(kGroupKeyNumber, true), FileLevel::Ok);

    // A reader of the owners' file keeps the commit from writing it.
    ReadLock reader(path("DATA.TPS"));
    ASSERT_TRUE(reader.ok());
    quickGroups.record().setInteger(kGroupNumber, 10);
    EXPECT_EQ(quickGroups.update(), FileLevel::Failed);
    EXPECT_EQ(titles(), std::vector<std::string>{"Record was not updated"});
    reader.release();
    EXPECT_EQ(stored(), before) << "the group's own file must not be committed alone";
}

// Another driver opens a transaction holding the Owners table, so this update's transaction cannot
// begin. The message names the lock error, and after the other side rolls back the owners are
// still as seeded.
TEST_F(Relations, TransactionThatCannotBeginIsCancelled) {
    SqlCipherDriver otherDriver;
    auto otherOwners = otherDriver.table(ownersTable(), "DATA\\!Owners", testKey());
    ASSERT_EQ(otherOwners->open(0x42), 0);
    RecordTable* held[] = {otherOwners.get()};
    ASSERT_EQ(otherDriver.beginTransaction(held, 0), 0);

    fetchOwner("ann");
    owners.record().setText(kOwnerName, "anna");
    EXPECT_EQ(owners.update(), FileLevel::Failed);
    EXPECT_EQ(ui.last().title, "Transaction cancelled");
    EXPECT_EQ(ui.last().text, "Error: (File Is Locked (32)) attempting to frame the transaction "
                              "on Owners [Owners].");
    otherDriver.rollback();
    EXPECT_EQ(stored().owners, (std::vector<std::string>{"ann/1", "bob/1", "cy/2"}));
}

// Another station changes ann's note first, so the cascading rename finds the record changed and
// fails. The buffer is reloaded with their values (name ann, note theirs), and no item moves.
TEST_F(Relations, ParentChangedByAnotherStationCascadesNothing) {
    SqlCipherDriver otherDriver;
    FileManager otherOwners(ownersSetup(), otherDriver, messages);
    otherOwners.open();
    fetchOwner("ann");
    otherOwners.record().setText(kOwnerName, "ann");
    ASSERT_EQ(otherOwners.fetch(kOwnerKeyName, true), FileLevel::Ok);
    otherOwners.record().setText(kOwnerNote, "theirs");
    ASSERT_EQ(otherOwners.update(), FileLevel::Ok); // no links known there

    owners.record().setText(kOwnerName, "anna");
    EXPECT_EQ(owners.update(UpdateNotice::Form), FileLevel::Failed);
    EXPECT_EQ(ui.last().title, "Record Was Not Updated");
    EXPECT_EQ(owners.record().text(kOwnerNote), "theirs");
    EXPECT_EQ(owners.record().text(kOwnerName), "ann");
    EXPECT_EQ(stored().items, kAllItems);
}

// copy still refers to the deleted ann, and a new ann with one item is added after it. The four
// queued answers cover two rounds of the two error messages, and the failed cascade must give back
// the new ann's item.
TEST_F(Relations, FailedDeleteIsRolledBackAndOfferedAgain) {
    fetchOwner("ann");
    RecordBuffer copy = owners.record();
    ASSERT_EQ(owners.remove(), FileLevel::Ok);
    addOwner("ann", 1);
    addItem("ann", "new");
    owners.record() = copy; // points at the record deleted before
    for (const Button answer : {ButtonOk, ButtonYes, ButtonOk, ButtonNo}) {
        ui.answerMessage(answer);
    }
    EXPECT_EQ(owners.remove({false, true}), FileLevel::Failed);
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Record was not deleted", "Record Delete Error",
                                        "Record was not deleted", "Record Delete Error"}));
    EXPECT_EQ(stored().items, (std::vector<std::string>{"ann/new", "bob/shop"}))
        << "the new ann's item was deleted with the cascade and must be back";
}

// addLink refuses a null table, a key whose first component is not the linked field, and key
// number 7; it accepts the group key, whose first component is kOwnerGroup.
TEST_F(Relations, MalformedLinksAreRefused) {
    RelationManager manager(groups);
    EXPECT_FALSE(manager.addLink({nullptr, nullptr, 0, {{kGroupNumber, kOwnerGroup}}}));
    EXPECT_FALSE(manager.addLink({&owners, nullptr, kOwnerKeyName, {{kGroupNumber, kOwnerGroup}}}))
        << "the field is not the key's first component";
    EXPECT_FALSE(manager.addLink({&owners, nullptr, 7, {{kGroupNumber, kOwnerGroup}}}));
    EXPECT_TRUE(manager.addLink({&owners, nullptr, kOwnerKeyGroup, {{kGroupNumber, kOwnerGroup}}}));
}

} // namespace
} // namespace vn::test
