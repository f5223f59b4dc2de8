#pragma once

#include "framework/runtime/RuntimeErrors.h"
#include "framework/storage/FileKey.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vn {

class RecordFileDriver;

// Why a cipher change did not take place; None when it did.
enum class CipherChangeStop {
    None,
    SameCipher,       // nothing to do
    UnknownCipher,    // a cipher number outside 0 to 6
    CipherSetup,      // the field cipher could not be set up for the old or the new cipher
    FilesNotOpened,   // the passwords or the settings could not be opened for writing
    FilesBusy,        // another program kept its lock on the file past the waiting time
    CipherChanged,    // the stored cipher is no longer the old one (another program changed it)
    ReadFailed,       // a record or the setting could not be read
    DecryptFailed,    // a record's fields did not decipher under the old cipher
    EncryptFailed,    // a record's fields did not encipher under the new cipher
    PutFailed,        // a record could not be written back
    SettingNotStored, // the new cipher could not be written to the settings
    CommitFailed,     // the transaction could not be committed
};

struct CipherChangeRequest {
    int oldCipher = 0;
    int newCipher = 0;
    std::string ownerKey;              // the field ciphers' key
    FileKey fileKey = FileKey::none(); // the key of the record files
    long today = 0;                    // creation date of the settings row, should it be missing
    int lockWaitSeconds = 10;
};

struct CipherChangeResult {
    CipherChangeStop stop = CipherChangeStop::None;
    std::int64_t total = 0;       // records of the table when the pass began
    std::int64_t converted = 0;   // records converted and committed; 0 unless it completed
    std::int64_t handled = 0;     // records converted before a stop (and rolled back with it)
    std::int64_t stoppedAtId = 0; // P_:ID of the record a record failure stopped at
    int cipherError = 0;          // the field cipher's status and step after a cipher failure
    std::string cipherStep;
    ErrorSnapshot fileError; // the driver's error after a file failure
    bool completed() const { return stop == CipherChangeStop::None; }
};

// Called as the pass moves on, from the thread that runs it: records done, of total.
using CipherChangeProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// The work of `ConvertEncryptionType`: deciphers both password fields of every record of every user
// under the old cipher, enciphers them under the new one and writes each back in place (change
// dates untouched), and stores the new cipher as the setting EncType, all in one transaction of
// the files that hold the passwords and the settings. So either every record is under the new
// cipher and the setting names it, or nothing changed at all: after any stop, a failure, another
// program's lock or the process dying at any moment, every record and the setting are as they
// were, readable with the old cipher.
//
// The tables are opened afresh from driver (a driver of its own lets the work run on another
// thread while the program's tables stay in use). The stored cipher must still be the old one.
CipherChangeResult reencipherPasswords(RecordFileDriver& driver, const CipherChangeRequest& request,
                                       const CipherChangeProgress& progress = {});

} // namespace vn
