/*
 * Declares two tables built from the shared account layout: the vault's Passwords table and the
 * synchronisation file. Each accessor builds its table on first call into a function-local static
 * and then returns it by reference. Both give a new record level 4000 and bound the
 * seconds-to-wait field to 0 through 199. Only the Passwords table numbers its ID automatically
 * and raises the level to 10000 before each write is validated.
 */
#include "data/PasswordLayout.h"
#include "data/TableBuilder.h"

namespace vn {
namespace {

// The level primed into a fresh record. A Passwords record has it replaced by kWrittenLevel before
// a write, while a sync-file record keeps it, since that table sets no before-write rule.
constexpr long kNewRecordLevel = 4000;
constexpr long kWrittenLevel = 10000;

// Built per prefix so that each table checks its own SECONDSTOWAIT field with the same bounds and
// message texts.
RangeCheck secondsToWaitCheck(const std::string& prefix) {
    return {prefix + ":SECONDSTOWAIT", 0, 199, "Seconds before start of automatic send to",
            "0 and 199"};
}

TableInfo makePasswords() {
    TableInfo t;
    t.dictionaryName = "Passwords";
    t.prefix = "P_";
    t.physicalName = "VN_DATA\\!Pwd";
    t.displayName = "Passwords [Passwords]";
    t.structureVersion = 10;
    t.protection = Protection::OwnerKey;
    t.inMonitorProgram = true;
    describeTable(
        t, "Pwd", passwordRecordFields("P_"),
        {
            {"P_:KEYID", {"P_:ID"}, true, "Unique ID"},
            // A number reserved for a new account is a blank record until the form is saved;
            // two forms open at once must not clash over it.
            {"P_:KEYSERVICE", {"P_:USER", "P_:SERVICE", "P_:NAME"}, true, "Service", false, true},
            {"P_:KEYNAME", {"P_:USER", "P_:NAME", "P_:SERVICE"}, true, "Name", false, true},
            {"P_:KEYURL", {"P_:USER", "P_:URL", "P_:NAME"}, false, "URL", true},
            {"P_:KEYPASSWORD", {"P_:PASSWORD", "P_:NAME", "P_:SERVICE"}, false, "Password"},
            {"P_:KEYMONITOR", {"P_:USER", "P_:MONITOR", "P_:SERVICE"}, false, "Monitor"},
            {"P_:KEYDATECHANGED",
             {"P_:USER", "P_:LASTCHANGEDATE", "P_:LASTCHANGETIME", "P_:SERVICE"},
             false,
             "Last Changed"},
            {"P_:KEYEXPIRYDATE", {"P_:USER", "P_:EXPIRYDATE", "P_:SERVICE"}, false, "Expiry Date"},
            {"P_:KEYLEVEL", {"P_:LEVEL", "P_:SERVICE"}, false, "Level"},
        });
    // Key 0 is P_:KEYID, whose single component P_:ID is given the next number on insert.
    t.autoNumberKey = 0;
    t.rangeChecks = {secondsToWaitCheck("P_")};
    // The date argument is not used; only the level is primed.
    t.initialValues = [](RecordBuffer& r, long) {
        r.setInteger(r.field("P_:LEVEL"), kNewRecordLevel);
    };
    // Every account written through the access layer carries the top level.
    t.beforeWrite = [](RecordBuffer& r) {
        r.setInteger(r.field("P_:LEVEL"), kWrittenLevel);
    };
    return t;
}

TableInfo makeSyncFile() {
    TableInfo t;
    t.dictionaryName = "SyncFile";
    t.prefix = "SF_";
    t.physicalName = "varnolt.syn";
    t.displayName = "Synchronization File [SyncFile]";
    t.structureVersion = 11;
    t.protection = Protection::OwnerKey;
    t.inMonitorProgram = false;
    describeTable(t, "Records", passwordRecordFields("SF_"),
                  {
                      {"SF_:KEYSERVICE", {"SF_:USER", "SF_:SERVICE", "SF_:NAME"}, true, "Service"},
                      {"SF_:KEYDATECHANGED",
                       {"SF_:USER", "SF_:LASTCHANGEDATE", "SF_:LASTCHANGETIME", "SF_:SERVICE"},
                       false,
                       "Last Changed"},
                  });
    // autoNumberKey stays at -1 here, so no sync-file ID is numbered on insert.
    t.rangeChecks = {secondsToWaitCheck("SF_")};
    t.initialValues = [](RecordBuffer& r, long) {
        r.setInteger(r.field("SF_:LEVEL"), kNewRecordLevel);
    };
    return t;
}

} // namespace

const TableInfo& passwordsTable() {
    static const TableInfo table = makePasswords();
    return table;
}

const TableInfo& syncFileTable() {
    static const TableInfo table = makeSyncFile();
    return table;
}

} // namespace vn
