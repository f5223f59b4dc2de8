/*
 * Kills a process while it is renumbering a group whose owners live in another file and follow by
 * cascade. Then reads both files back through a fresh driver to check that they agree. The parent
 * seeds one group and four owners. Each of three rounds starts a writer child that signals after
 * its first update and keeps going until it is killed. The parent then waits the given time, kills
 * the child and inspects the stored rows. The test expects every owner's group to match the stored
 * group number, all four owners to survive, and the number to have moved past 1.
 */
#include "FilesTestSupport.h"
#include "framework/storage/ChildProcess.h"

#include <chrono>
#include <thread>

namespace vn::test {
namespace {

class CascadeCrash : public FilesFolder {};

// A process renumbers one group again and again, each time moving its owners (in another file)
// along, and is killed at some moment. Whatever moment: afterwards every owner still belongs to
// the group as it is stored, never to a number the group's file does not hold.
TEST_F(CascadeCrash, KilledWriterLeavesBothFilesAgreeing) {
    {
        FileManager groups(groupsSetup(), driver, messages);
        FileManager owners(ownersSetup(), driver, messages);
        groups.open();
        owners.open();
        groups.record().setInteger(kGroupNumber, 1);
        groups.record().setText(kGroupText, "one");
        ASSERT_EQ(groups.insert(), FileLevel::Ok);
        for (const char* name : {"ann", "bob", "cy", "dee"}) {
            setOwner(owners.record(), name, 1);
            ASSERT_EQ(owners.insert(), FileLevel::Ok);
        }
    }
    // Three kill times make the kill land at different points of the update loop. Each round
    // starts from whatever number the previous round left stored.
    for (const int killAfterMs : {40, 90, 170}) {
        ChildProcess writer([](int notify) {
            ScriptedUserInterface childUi;
            RecordingHalt childHalt;
            MessageManager childMessages(childUi, childHalt);
            childMessages.add(standardMessages());
            SqlCipherDriver childDriver;
            FileManager groups(groupsSetup(), childDriver, childMessages);
            FileManager owners(ownersSetup(), childDriver, childMessages);
            // Groups is the parent. The link ties owners through O:KEYGROUP by copying G:GROUP
            // into O:GROUP. It cascades renumbering to the owners and restricts deletes.
            RelationManager links(groups);
            links.addLink({&owners,
                           nullptr,
                           kOwnerKeyGroup,
                           {{kGroupNumber, kOwnerGroup}},
                           LinkUpdate::Cascade,
                           LinkDelete::Restrict});
            links.open();
            const char note = 'n';
            // The loop never ends by itself; it stops only on an error (exit codes 2 to 4) or when
            // the parent kills the process.
            for (int round = 0;; ++round) {
                // Each round reopens the range and reads the first, and only, group, so the loop
                // always renumbers the record just stored.
                if (groups.setRange(kGroupKeyNumber) != FileLevel::Ok ||
                    groups.next() != FileLevel::Ok) {
                    return 2;
                }
                RecordBuffer& g = groups.record();
                g.setInteger(kGroupNumber, g.integer(kGroupNumber) + 1);
                if (groups.update() != FileLevel::Ok) {
                    return 3;
                }
                // The note is written once, after the first committed update, so awaitNote in the
                // parent returns only when at least one renumber is stored.
                if (round == 0 && write(notify, &note, 1) != 1) {
                    return 4;
                }
            }
        });
        ASSERT_TRUE(writer.awaitNote());
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        writer.killNow();
        // The wait status comes back as the negated signal number, which shows the child died from
        // the kill and not from one of its own exits.
        EXPECT_EQ(writer.wait(), -SIGKILL);

        // A separate driver reads the raw tables without a FileManager or relation, so no cascade
        // or message code takes part in the check.
        SqlCipherDriver reader;
        auto groups = reader.table(groupsTable(), "GRPDATA\\!Groups", testKey());
        auto owners = reader.table(ownersTable(), "DATA\\!Owners", testKey());
        ASSERT_EQ(groups->open(0x42), 0);
        ASSERT_EQ(owners->open(0x42), 0);
        RecordBuffer g(groupsTable());
        ASSERT_EQ(groups->next(g), 0);
        RecordBuffer o(ownersTable());
        int count = 0;
        while (owners->next(o) == 0) {
            ++count;
            EXPECT_EQ(o.integer(kOwnerGroup), g.integer(kGroupNumber))
                << "killed after " << killAfterMs << " ms: " << o.text(kOwnerName);
        }
        // All four owners are still there: no row was lost or duplicated, whatever moment the kill
        // hit.
        EXPECT_EQ(count, 4);
        EXPECT_GT(g.integer(kGroupNumber), 1) << "the writer got going";
    }
}

} // namespace
} // namespace vn::test
