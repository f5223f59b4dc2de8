/*
 * Encrypts a whole file into a one-record container "<source>.ENC" and decrypts it back, with the
 * SEEF file manager pointed at the container through ContainerTable. Encryption reads the source,
 * builds the container in storeInto under a reserved temporary name, and renames it over the
 * target only when it is complete. Decryption first probes the file in checkOpens; writeBack then
 * fetches record 1, checks the marker and copies the BLOB to the recorded or chosen path. The
 * source or the container is deleted only after the other side was written, and a failed deletion
 * becomes a warning, not a failure.
 */
#include "crypto/files/FileContainer.h"

#include "crypto/files/ContainerTable.h"
#include "crypto/files/FileTransfer.h"
#include "framework/files/FileManager.h"
#include "framework/runtime/Picture.h"
#include "framework/runtime/SecureWipe.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/Clock.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/FileErrorCodes.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vn {
namespace {

using Status = ContainerOutcome::Status;

// encrypt refuses longer source paths, so that the whole path fits this field and writeBack can
// use it as the target.
constexpr std::size_t kSourcePathWidth = 255; // EF:ORIGINALFILENAME
constexpr const char* kAccessDeniedText = "This file was not encrypted using this copy of Varnolt.";
constexpr const char* kInUseText =
    "Another file is being encrypted or decrypted. Try again when it has finished.";

// Every failure has the title "Error", with no warning and no written path.
ContainerOutcome failed(std::string text) {
    return {Status::Failed, "Error", std::move(text), {}, {}};
}

ContainerOutcome accessDenied() {
    return {Status::AccessDenied, "Access Denied", kAccessDeniedText, {}, {}};
}

// The record buffer's fields by name: the layout belongs to the data layer.
struct SeefFields {
    // Looks up the field numbers by name in the buffer passed in, once for each use.
    explicit SeefFields(const RecordBuffer& r)
        : id(r.field("EF:ID")), marker(r.field("EF:PASSWORD")),
          description(r.field("EF:DESCRIPTION")), sourcePath(r.field("EF:ORIGINALFILENAME")),
          bytes(r.field("EF:BINARY")) {}
    int id, marker, description, sourcePath, bytes;
};

// The notice for a file that could not be deleted after a complete transfer.
std::string notDeleted(const std::string& path) {
    // A file that is already gone (ENOENT) counts as deleted; an empty result means no warning is
    // shown.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
        return {};
    }
    return "The file " + path + " could not be deleted: " + std::strerror(errno) + ".";
}

// Removes the unfinished file and a file of the same name with "-journal" appended; the results
// are ignored because this runs only on a path that is already failing.
void removeUnfinished(const std::string& container) {
    ::unlink(container.c_str());
    ::unlink((container + "-journal").c_str());
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // equivalent reports an error when either path does not exist yet, as a new target usually
    // does; the weakly canonical forms still compare such a path, e.g. "/a/b/../x.ENC" and
    // "/a/x.ENC" match.
    if (std::filesystem::equivalent(a, b, error)) {
        return true;
    }
    const auto canonicalA = std::filesystem::weakly_canonical(a, error);
    const auto canonicalB = std::filesystem::weakly_canonical(b, error);
    return !error && canonicalA == canonicalB;
}

} // namespace

std::string FileContainer::description(const std::string& sourcePath) const {
    // Today's date in the "@d17" picture, the time in "@t7", then the source path, separated by
    // blanks.
    return formatDate("@d17", m_clock.today()) + " " + formatTime("@t7", m_clock.timeOfDay()) +
           " " + sourcePath;
}

ContainerOutcome FileContainer::encrypt(const EncryptRequest& request) {
    const std::string source = trimRight(request.sourcePath);
    if (source.empty()) {
        return failed("Please choose the file to encrypt.");
    }
    if (source.size() > kSourcePathWidth) {
        return failed("The path of the file is longer than 255 characters; move the file to a "
                      "shorter path and try again.");
    }
    const std::string container = source + kContainerExtension;
    struct stat existing {};
    // Something already at the container path is only noted here; a folder is refused because
    // rename cannot put a file in its place.
    const bool exists = ::stat(container.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        return failed(container + " is a folder, so the file cannot be stored there.");
    }

    std::string bytes;
    std::string reason;
    // The source is read before the replace question is asked, so an unreadable source is reported
    // first; from here on every return wipes bytes.
    if (!readWholeFile(source, bytes, reason)) {
        return failed("Unable to read file.  " + reason);
    }
    // The caller asks the question and calls again with replaceContainer set, which reads the
    // source again.
    if (exists && !request.replaceContainer) {
        wipe(bytes);
        return {Status::ContainerExists,
                "Encryption Wizard",
                "The file " + container + " already exists.\nDo you want to replace it?",
                {},
                {}};
    }

    // The new container is built beside the old one and takes its place only once complete.
    const std::optional<std::string> unfinished = reserveFileBeside(container, reason);
    // The reserved file lies in the container's own folder, so the rename below replaces the
    // container in one step on the same file system.
    if (!unfinished) {
        wipe(bytes);
        return failed("Unable to create the encrypted file.  " + reason);
    }
    ContainerOutcome stored = storeInto(*unfinished, source, bytes);
    // The plain bytes are wiped as soon as they are stored, whether or not storing succeeded.
    wipe(bytes);
    if (stored.status != Status::Done) {
        // Only the unfinished file is removed; an existing container stays as it was.
        removeUnfinished(*unfinished);
        return stored;
    }
    // On success, readers see either the old container or the complete new one, never a partial
    // file.
    if (::rename(unfinished->c_str(), container.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        removeUnfinished(*unfinished);
        return failed("Unable to create the encrypted file.  " + container +
                      " could not be written: " + why + ".");
    }

    ContainerOutcome done{Status::Done,
                          "Encryption Complete",
                          "The file has been encrypted, and stored as " + container + ".",
                          {},
                          container};
    // The source is deleted only here, after the rename succeeded.
    if (request.deleteSource) {
        done.warning = notDeleted(source);
    }
    return done;
}

ContainerOutcome FileContainer::storeInto(const std::string& containerFile,
                                          const std::string& sourcePath, const std::string& bytes) {
    ContainerTable table(m_seef);
    // pointAt refusing the container is reported as another transfer in progress.
    if (!table.pointAt(containerFile)) {
        return failed(kInUseText);
    }
    const std::string unableToStore = "Unable to store the file in " + containerFile + ".";
    // The table must open and the record be primed before any field is set.
    if (table.open() != FileLevel::Ok || m_seef.prime() != FileLevel::Ok) {
        return failed(unableToStore);
    }
    RecordBuffer& record = m_seef.record();
    const SeefFields field(record);
    // The marker lets writeBack refuse records that are not containers of this program.
    record.setText(field.marker, kContainerMarker);
    record.setText(field.description, description(sourcePath));
    record.setText(field.sourcePath, sourcePath);
    std::string reason;
    // The BLOB is stored before insert(); either failure calls cancelInsert so no half-built
    // record is left pending.
    if (!storeBlob(m_seef.table(), record, field.bytes, bytes, reason)) {
        m_seef.cancelInsert();
        return failed("Unable to store file.  " + reason);
    }
    if (m_seef.insert() != FileLevel::Ok) {
        m_seef.cancelInsert();
        return failed(unableToStore);
    }
    // Only writtenPath is filled; encrypt supplies the title and text.
    return {Status::Done, {}, {}, {}, containerFile};
}

// A file that is no container of this copy (another owner key, another kind of file) is
// refused here, before the file manager would treat it as a damaged table of the program's own.
std::optional<ContainerOutcome> FileContainer::checkOpens(const std::string& containerPath) {
    std::string physicalName;
    // A path that maps to no physical name cannot be a container of this copy.
    if (!ContainerTable::physicalNameFor(containerPath, physicalName)) {
        return accessDenied();
    }
    const FileManagerSetup& setup = m_seef.setup();
    // The probe is a table of its own from the driver, opened read-only and shared, so the file
    // manager never opens the file before it passes.
    const auto probe = m_seef.driver().table(setup.description, physicalName, setup.key);
    const int code = probe->open(kModeReadOnlyShared);
    const std::string reason = tableErrorText(*probe, code);
    // notOurs and the reason are taken while the probe is still open, since close() comes before
    // the switch.
    const bool notOurs =
        code == file_code::kDriverError && probe->lastDriverCode() == driver_code::kNotADatabase;
    probe->close();
    switch (code) {
    case file_code::kOk:
    case file_code::kKeysNeedRebuilding: // the file manager rebuilds them
        return std::nullopt;
    // A missing table or a record layout that does not match means another kind of file.
    case file_code::kFileNotFound:
    case file_code::kInvalidRecordDeclaration:
        return accessDenied();
    case file_code::kFileLocked:
        return failed("The file " + containerPath +
                      " is in use by another program. Try again later.");
    default:
        if (notOurs) {
            return accessDenied();
        }
        return failed("The file " + containerPath + " could not be opened.  " + reason + ".");
    }
}

ContainerOutcome FileContainer::decrypt(const DecryptRequest& request,
                                        const ChooseTargetPath& chooseTarget) {
    const std::string container = trimRight(request.containerPath);
    if (container.empty()) {
        return failed("Please choose the file to decrypt.");
    }
    struct stat status {};
    if (::stat(container.c_str(), &status) != 0) {
        return failed("The file " + container + " could not be opened: " + std::strerror(errno) +
                      ".");
    }
    // Folders, pipes and devices are refused before the probe touches them.
    if (!S_ISREG(status.st_mode)) {
        return failed(container + " is not an ordinary file.");
    }
    if (std::optional<ContainerOutcome> refused = checkOpens(container)) {
        // A refused container is left untouched and is never deleted.
        return *refused;
    }
    ContainerOutcome written = writeBack(container, chooseTarget);
    if (written.status != Status::Done) {
        return written;
    }
    ContainerOutcome done{Status::Done,
                          "Decryption Complete",
                          "The file has been decrypted as " + written.writtenPath + ".",
                          {},
                          written.writtenPath};
    if (request.deleteContainer) {
        done.warning = notDeleted(container);
    }
    return done;
}

ContainerOutcome FileContainer::writeBack(const std::string& containerPath,
                                          const ChooseTargetPath& chooseTarget) {
    ContainerTable table(m_seef);
    if (!table.pointAt(containerPath)) {
        return failed(kInUseText);
    }
    if (table.open() != FileLevel::Ok) {
        return failed("The file " + containerPath + " could not be opened.");
    }
    RecordBuffer& record = m_seef.record();
    const SeefFields field(record);
    // A container holds one record with EF:ID 1, fetched through key EF:K_ID; a failed fetch means
    // the file is no container of this copy.
    record.clear();
    record.setInteger(field.id, 1);
    if (m_seef.fetch(record.description().keyIndex("EF:K_ID")) != FileLevel::Ok) {
        return accessDenied();
    }
    const std::string_view marker = record.text(field.marker);
    if (!marker.empty() && marker != kContainerMarker) {
        return accessDenied();
    }
    std::string target(record.text(field.sourcePath));
    if (target.empty()) {
        // Drops the last four characters, the length of ".ENC": "/home/x/report.pdf.ENC" proposes
        // "/home/x/report.pdf"; a path of four characters or fewer is proposed unchanged.
        const std::string proposed = containerPath.size() > 4
                                         ? containerPath.substr(0, containerPath.size() - 4)
                                         : containerPath;
        const std::optional<std::string> chosen = chooseTarget(proposed);
        // No answer, or an answer of blanks only, ends with Cancelled and nothing written.
        if (!chosen || trimRight(*chosen).empty()) {
            return {Status::Cancelled, {}, {}, {}, {}};
        }
        target = trimRight(*chosen);
    }
    // Writing over the container while reading from it would destroy the only copy.
    if (sameFile(target, containerPath)) {
        return failed("The file cannot be decrypted over its own encrypted copy " + containerPath +
                      ".");
    }
    std::string reason;
    // copyBlobToFile writes through a temporary file, so a failure leaves any existing target
    // unchanged.
    if (!copyBlobToFile(m_seef.table(), record, field.bytes, target, reason)) {
        return failed("Unable to write file.  " + reason);
    }
    return {Status::Done, {}, {}, {}, target};
}

} // namespace vn
