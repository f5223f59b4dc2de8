#pragma once

#include "data/DatabaseSecrets.h"
#include "framework/storage/FileKey.h"

#include <vector>

namespace vn::backup {

// The keys the record files of a data folder may be encrypted with, tried in this order: the
// owner's files (and their earlier key, never re-encrypted from here), the word list, and the
// plain files. A backup copy keeps the key of its original.
std::vector<FileKey> folderKeys(const DatabaseSecrets& secrets);

} // namespace vn::backup
