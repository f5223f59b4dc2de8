#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace vn::backup {

struct FileUser {
    std::string file;    // plain name in the folder
    pid_t process = 0;   // 0 when the holder could not be named
    std::string program; // its program name, where known
};

// Who other than this process holds any of the files (plain names in folder) or their journals
// open on this machine: named where /proc shows the process (processes of the same user that
// do not keep their entries private), else as "another program" when the kernel reports another
// opener. Programs on other machines sharing the folder are not seen here; the restore's locks
// catch those that are writing.
std::vector<FileUser> processesUsing(const std::string& folder,
                                     const std::vector<std::string>& names);

// "VN_DATA.TPS is open in varnolt (process 1234)" and the like, one line per holder.
std::string describeUsers(const std::vector<FileUser>& users);

} // namespace vn::backup
