/*
 * Enciphers or deciphers registered field buffers in place under one key through the cipher
 * library, keeping the status and step name of the last event. init brings the library up once and
 * stores a key copy; addField keeps spans, not copies, so their buffers must outlive the runs.
 * Each encrypt or decrypt builds a fresh context, installs key and IV, works through the fields
 * and releases the context. kill shuts the library down and drops the fields; the key copy is
 * zeroed whenever it is replaced or dropped.
 */
#include "crypto/FieldCipher.h"

#include "crypto/CipherContext.h"
#include "crypto/CipherIds.h"
#include "crypto/FieldCipherIv.h"

#include <sodium.h>

namespace vn {

namespace {

// Step names as the error texts give them.
constexpr std::string_view kStepInitLib = "_LPC_InitLib";
constexpr std::string_view kStepKillLib = "_LPC_KillLib()";
constexpr std::string_view kStepGetAlgo = "_LPC_GetAlgo";
constexpr std::string_view kStepGetMode = "_LPC_GetMode";
constexpr std::string_view kStepInitEcEx = "_LPC_InitECEx";
constexpr std::string_view kStepInitEc = "_LPC_InitEC";
constexpr std::string_view kStepGetInfo = "_LPC_GetAlgoModeInfo";
constexpr std::string_view kStepGetCc = "_LPC_GetCC";
constexpr std::string_view kStepSetIv = "_LPC_SetIV";
constexpr std::string_view kStepEncryptBuf = "_LPC_EncryptBuf";
constexpr std::string_view kStepDecryptBuf = "_LPC_DecryptBuf";
constexpr std::string_view kStepReleaseEc = "_LPC_ReleaseEC";

// Trailing spaces do not count: "abc  " gives 3, and an empty or all-blank text gives 0.
std::size_t lengthWithoutTrailingBlanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : last + 1;
}

} // namespace

FieldCipher::FieldCipher(CipherLibrary& library) : m_library(library) {}

FieldCipher::~FieldCipher() {
    kill();
    wipeKey();
}

// initLibrary runs only on the first init, or the first after kill, so it pairs with one
// killLibrary; later calls only replace the key, method and mode. If initLibrary fails, the
// previous state is kept.
int FieldCipher::init(std::string_view key, int method, int mode) {
    if (!m_initialized) {
        if (const int status = m_library.initLibrary(); status != kCipherOk)
            return fail(status, kStepInitLib);
    }
    // Zeroing first matters: assigning "ab" over "longsecret" could otherwise leave "ngsecret" in
    // the reused buffer.
    wipeKey();
    m_key.assign(key);
    m_method = method;
    m_mode = mode;
    m_initialized = true;
    return kOk;
}

// The flag records the buffer's present state; runs skip fields already in the wanted state unless
// forced.
void FieldCipher::addField(std::span<char> field, bool encrypted) {
    m_fields.push_back({field, encrypted});
}

void FieldCipher::setMethod(int method) {
    m_method = method;
}

void FieldCipher::setAllEncrypted(bool encrypted) {
    for (Field& field : m_fields)
        field.encrypted = encrypted;
}

int FieldCipher::encrypt(bool force) {
    return run(true, force);
}

int FieldCipher::decrypt(bool force) {
    return run(false, force);
}

// The killLibrary status is recorded under its step name even on success.
void FieldCipher::kill() {
    if (!m_initialized)
        return;
    m_fields.clear();
    m_lastError = m_library.killLibrary();
    m_lastErrorEvent = kStepKillLib;
    m_initialized = false;
    wipeKey();
}

// Pads with blanks or cuts to exactly kLastErrorEventWidth characters, so a width of N gives
// "_LPC_InitLib" (12 characters) N−12 trailing spaces.
std::string FieldCipher::lastErrorEventField() const {
    std::string field = m_lastErrorEvent;
    field.resize(kLastErrorEventWidth, ' ');
    return field;
}

// Long texts such as the key-size message are kept only up to the field width; the return value is
// kFailed whatever the status.
int FieldCipher::fail(int status, std::string_view step) {
    m_lastError = status;
    m_lastErrorEvent.assign(step.substr(0, kLastErrorEventWidth));
    return kFailed;
}

void FieldCipher::wipeKey() {
    sodium_memzero(m_key.data(), m_key.size());
    m_key.clear();
}

int FieldCipher::run(bool encrypting, bool force) {
    // Cipher 0 stores fields as typed: nothing to call, nothing to mark.
    if (m_method == kCipherNormal)
        return kOk;
    // Without the library (never set up, or killed) there is nothing registered to work on;
    // answering success would pass plain text off as enciphered.
    if (!m_initialized)
        return fail(kCipherNotReady, kStepInitLib);

    CipherContext context; // wiped however the run ends
    if (const int status = m_library.checkAlgorithm(m_method); status != kCipherOk)
        return fail(status, kStepGetAlgo);
    int mode = m_mode;
    // A refused mode falls back to stream mode for RC4 and CFB otherwise; only a refused fallback
    // fails the run.
    if (m_library.checkMode(m_method, mode) != kCipherOk) {
        mode = m_method == kCipherRc4 ? kModeStream : kModeCfb;
        if (const int status = m_library.checkMode(m_method, mode); status != kCipherOk)
            return fail(status, kStepGetMode);
    }
    if (m_method == kCipherBlowfish) {
        // Only Blowfish gets the extended setup, with the defaults: strengthened key and 10
        // iterations.
        const int status = m_library.initContextEx(context, m_method, mode, BlowfishSetup{});
        if (status != kCipherOk)
            return fail(status, kStepInitEcEx);
    } else if (const int status = m_library.initContext(context, m_method, mode);
               status != kCipherOk) {
        return fail(status, kStepInitEc);
    }
    CipherInfo info;
    if (const int status = m_library.algorithmInfo(m_method, mode, info); status != kCipherOk)
        return fail(status, kStepGetInfo);

    // Out-of-range keys are refused as they are: shortening or padding one would quietly
    // encipher under a different key.
    const std::size_t keyLength = lengthWithoutTrailingBlanks(m_key);
    // Example: for a key of "secret  " the length is 6; with a range of 8-16 the run fails with
    // "Key size 6 not in range 8-16". installKey still gets the key with its blanks.
    if (keyLength > static_cast<std::size_t>(info.maxKeySize) ||
        keyLength < static_cast<std::size_t>(info.minKeySize)) {
        const std::string message = "Key size " + std::to_string(keyLength) + " not in range " +
                                    std::to_string(info.minKeySize) + "-" +
                                    std::to_string(info.maxKeySize);
        return fail(kKeySizeError, message);
    }
    if (const int status = m_library.installKey(context, m_key); status != kCipherOk)
        return fail(status, kStepGetCc);
    // The IV is the first maxIvSize bytes of kFieldCipherIv, so a negative maximum or one longer
    // than that constant fails here.
    if (info.maxIvSize < 0 || static_cast<std::size_t>(info.maxIvSize) > kFieldCipherIv.size())
        return fail(kCipherBadIvSize, kStepSetIv);
    const std::string_view iv = kFieldCipherIv.substr(0, static_cast<std::size_t>(info.maxIvSize));
    if (const int status = m_library.installIv(context, iv); status != kCipherOk)
        return fail(status, kStepSetIv);

    const std::string_view bufferStep = encrypting ? kStepEncryptBuf : kStepDecryptBuf;
    int firstFailure = kCipherOk;
    // Works from the last field registered to the first. A field that fails keeps its flag, and
    // the fields after it are still tried.
    for (auto field = m_fields.rbegin(); field != m_fields.rend(); ++field) {
        if (field->encrypted == encrypting && !force)
            continue;
        const int status = encrypting ? m_library.encryptBuffer(context, field->buffer)
                                      : m_library.decryptBuffer(context, field->buffer);
        // A success clears the event, so after the loop the status and event describe the last
        // field tried.
        m_lastError = status;
        m_lastErrorEvent = bufferStep;
        if (status == kCipherOk) {
            m_lastErrorEvent.clear();
            field->encrypted = encrypting;
        } else if (firstFailure == kCipherOk) {
            firstFailure = status;
        }
    }

    // Release comes before any failure is reported; the early returns above leave the wiping to
    // CipherContext's destructor.
    const int released = m_library.releaseContext(context);
    m_lastError = released;
    // A field that failed fails the run, even when the fields after it went through: the
    // record may still hold plain text and must not be stored as if enciphered.
    if (firstFailure != kCipherOk)
        return fail(firstFailure, bufferStep);
    // A release failure is reported only when every field went through.
    if (released != kCipherOk)
        return fail(released, kStepReleaseEc);
    return kOk;
}

} // namespace vn
