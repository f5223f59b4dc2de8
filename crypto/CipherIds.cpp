/*
 * Maps each database cipher id to its display name.
 */
#include "crypto/CipherIds.h"

namespace vn {

const char* cipherName(int cipher) {
    switch (cipher) {
    case kCipherNormal:
        return "Normal";
    case kCipherBlowfish:
        return "Blowfish";
    case kCipherTripleDes:
        return "Triple DES";
    case kCipherDes:
        return "DES";
    case kCipherMdcShs:
        return "MDC/SHS";
    case kCipherRc4:
        return "RC4";
    case kCipherSafer:
        return "Safer";
    // Negative values, values above kCipherLast and any other unlisted id give "".
    default:
        return "";
    }
}

} // namespace vn
