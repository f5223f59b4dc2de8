#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vn {

class Clock;
class FileManager;

// The text in every container this program writes, in EF:PASSWORD (blank-padded to 128 by the
// record). A container whose marker is blank is accepted too; any other text is refused.
inline constexpr const char* kContainerMarker = "Varnolt encrypted file container";
inline constexpr const char* kContainerExtension = ".ENC";

// How an encryption or decryption ended, with the message the person is shown.
struct ContainerOutcome {
    enum class Status {
        Done,            // title "Encryption Complete" / "Decryption Complete"
        ContainerExists, // encryption only: ask before replacing, then call again with replace
        AccessDenied,    // not a container of this copy: nothing written
        Cancelled,       // the person cancelled the choice of a target: nothing written
        Failed,          // title "Error": nothing deleted
    };
    Status status = Status::Failed;
    std::string title;
    std::string text;
    // After Done: a second notice, when deleting the source or the container failed.
    std::string warning;
    // The file written: the container after encryption, the restored file after decryption.
    std::string writtenPath;
};

struct EncryptRequest {
    std::string sourcePath; // trailing blanks are dropped
    bool deleteSource = true;
    bool replaceContainer = false; // an existing "<source>.ENC" is replaced only when set
};

struct DecryptRequest {
    std::string containerPath; // trailing blanks are dropped
    bool deleteContainer = true;
};

// Asked when a container does not say where its file came from: the proposed path (the
// container's path less ".ENC"); nothing when the person cancelled.
using ChooseTargetPath = std::function<std::optional<std::string>(const std::string& proposed)>;

// Whole files kept in one-record containers of the SEEF table, encrypted with the database owner
// key by the record-file driver. seef: the SEEF file manager, pointed at each container in turn
// and back at its own file afterwards.
class FileContainer {
public:
    FileContainer(FileManager& seef, const Clock& clock) : m_seef(seef), m_clock(clock) {}

    // "<source>.ENC" holding the file. The source is deleted (when asked) only after the
    // container was written completely; an existing container is replaced only when asked, and
    // only by a complete new one.
    ContainerOutcome encrypt(const EncryptRequest& request);
    // Writes the file back where it came from (or where chooseTarget says). The container is
    // deleted (when asked) only after the file was written completely.
    ContainerOutcome decrypt(const DecryptRequest& request, const ChooseTargetPath& chooseTarget);

    // What EF:DESCRIPTION holds: short date, time and source path.
    std::string description(const std::string& sourcePath) const;

private:
    ContainerOutcome storeInto(const std::string& containerFile, const std::string& sourcePath,
                               const std::string& bytes);
    std::optional<ContainerOutcome> checkOpens(const std::string& containerPath);
    ContainerOutcome writeBack(const std::string& containerPath,
                               const ChooseTargetPath& chooseTarget);

    FileManager& m_seef;
    const Clock& m_clock;
};

} // namespace vn
