#pragma once

#include <string>

namespace vn {

class SqlCipherConnection;

// A transaction over several files commits through a super-journal beside its first file
// ("<file>-mj<random>"), which lists every file of the transaction. When the process dies in the
// middle of the commit, the database library rolls the files back on their next use, but a
// super-journal that no file's journal names any more stays behind for good. Called on a newly
// opened writable connection: removes the super-journals of its file that nothing needs.
//
// A super-journal is needed while a journal it lists still names it (that file
// is rolled back on its next open, and the library removes the super-journal itself then).
// Holding the file's write lock meanwhile makes sure no live commit owns it.
void removeStaleSuperJournals(SqlCipherConnection& connection);

// True when the rollback journal at journalPath names a super-journal whose file name (without
// its folder) is superJournalName.
bool journalNamesSuperJournal(const std::string& journalPath, const std::string& superJournalName);

} // namespace vn
