#pragma once

#include "crypto/CipherLibrary.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vn {

// Enciphers and deciphers registered fixed-width fields in place, with the database cipher and
// the owner key. Fields are references to the caller's buffers (a record's 128-byte password
// fields); the object only remembers, per field, whether it last left it enciphered.
//
// Set up: init(ownerKey, kCipherBlowfish, kModeCfb), addField(password, true),
// addField(confirmPassword, true), setMethod(encType); kill() (or the destructor) at the end.
class FieldCipher {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 3;
    static constexpr int kKeySizeError = -999; // lastError() when the key length is out of range
    static constexpr std::size_t kLastErrorEventWidth = 40;

    explicit FieldCipher(CipherLibrary& library = cipherLibrary());
    ~FieldCipher();
    FieldCipher(const FieldCipher&) = delete;
    FieldCipher& operator=(const FieldCipher&) = delete;

    // Takes hold of the library and keeps the key, method and mode. kFailed leaves the object
    // as it was, with the library's status in lastError(). On an object already set up it only
    // replaces the key, method and mode.
    int init(std::string_view key, int method, int mode);
    // Registers a caller's buffer; it must outlive the registration (until kill()).
    void addField(std::span<char> field, bool encrypted);
    void setMethod(int method);
    void setAllEncrypted(bool encrypted);
    // Processes every field not already in the wanted state, or every field when forced, last
    // registered first. kFailed when any step fails, a single field included: a caller must
    // not store the record then, as its fields may still hold plain text.
    [[nodiscard]] int encrypt(bool force);
    int decrypt(bool force);
    // Forgets the fields, wipes the key and lets go of the library.
    void kill();

    bool initialized() const { return m_initialized; }
    int method() const { return m_method; }
    int mode() const { return m_mode; }
    std::size_t fieldCount() const { return m_fields.size(); }
    bool fieldEncrypted(std::size_t index) const { return m_fields.at(index).encrypted; }

    int lastError() const { return m_lastError; }
    // Name of the step that failed last, the key-size message, or "" after a successful field.
    const std::string& lastErrorEvent() const { return m_lastErrorEvent; }
    // The same, blank-padded to its fixed width as messages show it.
    std::string lastErrorEventField() const;

private:
    struct Field {
        std::span<char> buffer;
        bool encrypted;
    };

    int run(bool encrypting, bool force);
    int fail(int status, std::string_view step);
    void wipeKey();

    CipherLibrary& m_library;
    bool m_initialized = false;
    int m_method = 0;
    int m_mode = 0;
    std::string m_key;
    std::vector<Field> m_fields;
    int m_lastError = 0;
    std::string m_lastErrorEvent;
};

} // namespace vn
