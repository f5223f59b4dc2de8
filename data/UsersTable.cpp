/*
 * Declares the Users table, built once on first use into a function-local static. It holds each
 * user's name, password, change stamp, level, notes and display preferences. Its keys are a unique
 * name key that ignores case and a key ordering users by level, then name.
 */
#include "data/TableBuilder.h"

namespace vn {
namespace {

TableInfo makeUsers() {
    TableInfo t;
    t.dictionaryName = "Users";
    t.prefix = "U_";
    t.physicalName = "VN_DATA\\!Users";
    t.displayName = "User [Users]";
    t.structureVersion = 10;
    t.protection = Protection::OwnerKey;
    t.inMonitorProgram = true;
    describeTable(t, "Users",
                  {
                      textField("U_:NAME", 128),
                      textField("U_:PASSWORD", 128),
                      textField("U_:CONFIRMPASSWORD", 128),
                      dateField("U_:LASTDATECHANGED"),
                      timeField("U_:LASTTIMECHANGED"),
                      longField("U_:LEVEL"),
                      textField("U_:NOTES", 2048),
                      // The user's preferences.
                      byteField("U_:SHOWPASSWORDS"),
                      longField("U_:PASSWORDSIZE"),
                      textField("U_:PASSWORDTYPE", 20),
                      textField("U_:CONCATENATIONTYPE", 20),
                      textField("U_:LASTNAMEUSED", 60),
                  },
                  {
                      {"U_:KEYNAME", {"U_:NAME"}, true, "Name"},
                      {"U_:KEYLEVEL", {"U_:LEVEL", "U_:NAME"}, false, "Level"},
                  });
    // New users start at level 4000, the same figure the account tables prime. The date argument
    // is not used.
    t.initialValues = [](RecordBuffer& r, long) {
        r.setInteger(r.field("U_:LEVEL"), 4000);
    };
    return t;
}

} // namespace

const TableInfo& usersTable() {
    static const TableInfo table = makeUsers();
    return table;
}

} // namespace vn
