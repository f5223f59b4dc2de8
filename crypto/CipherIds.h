#pragma once

namespace vn {

// The database cipher (setting EncType) is handed to the cipher library unchanged as its
// algorithm id, so these values are part of every stored database.
inline constexpr int kCipherNormal = 0; // no cipher: fields are stored as typed
inline constexpr int kCipherBlowfish = 1;
inline constexpr int kCipherTripleDes = 2;
inline constexpr int kCipherDes = 3;
inline constexpr int kCipherMdcShs = 4; // MDC over SHA-1: the hash used as a block cipher
inline constexpr int kCipherRc4 = 5;
inline constexpr int kCipherSafer = 6;
inline constexpr int kCipherLast = kCipherSafer;

// Mode ids of the cipher library. Block ciphers run in full-block CFB, which needs no padding
// and so never changes a field's length; RC4 is a stream cipher by nature.
inline constexpr int kModeStream = 1;
inline constexpr int kModeCfb = 4;

// Status values of the cipher library; 0 is success.
inline constexpr int kCipherOk = 0;
inline constexpr int kCipherNotReady = -1;       // library not initialised
inline constexpr int kCipherBadAlgorithm = -2;   // no such algorithm
inline constexpr int kCipherBadMode = -3;        // mode not valid for the algorithm
inline constexpr int kCipherBadContext = -4;     // context not set up, or already released
inline constexpr int kCipherBadKeySize = -5;     // key length outside the algorithm's range
inline constexpr int kCipherBadIvSize = -6;      // IV length outside the algorithm's range
inline constexpr int kCipherBadParameter = -7;   // extended setup record not acceptable
inline constexpr int kCipherNoKey = -8;          // buffer operation before key and IV
inline constexpr int kCipherSelfTestFailed = -9; // the primitives gave wrong answers
inline constexpr int kCipherLibraryFault = -10;  // the underlying library reported an error

// Display name of a database cipher, or "" for an unknown value.
const char* cipherName(int cipher);

} // namespace vn
