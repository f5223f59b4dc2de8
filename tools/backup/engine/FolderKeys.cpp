/*
 * Builds a data folder's key list from its secrets: the owner key, with the earlier password
 * attached only when it differs from the current one, then the word-list key, then no key.
 */
#include "tools/backup/engine/FolderKeys.h"

namespace vn::backup {

std::vector<FileKey> folderKeys(const DatabaseSecrets& secrets) {
    const std::string constant = secrets.ownerKeyConstant.str();
    const SecretText password = fileKeyPassword(constant);
    FileKey owner = FileKey::fromOwnerPassword(password.str());
    const SecretText earlier = earlierFileKeyPassword(constant);
    if (earlier.str() != password.str())
        owner = owner.withEarlierPassword(earlier.str(), EarlierKeyUse::OpenOnly);
    return {owner, FileKey::fromOwnerPassword(secrets.wordListPassword.str()), FileKey::none()};
}

} // namespace vn::backup
