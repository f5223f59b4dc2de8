#include "crypto/binding/SelfTest.h"

#include "crypto/CipherIds.h"
#include "crypto/binding/ByteStrings.h"
#include "crypto/binding/CipherEngine.h"

#include <algorithm>
#include <cryptopp/cryptlib.h>
#include <string_view>
#include <vector>

namespace vn {

namespace {

struct Vector {
    int algorithm;
    int mode;
    std::vector<unsigned char> key;
    std::vector<unsigned char> input; // the block for a block cipher, the text for RC4
    std::vector<unsigned char> expected;
};

// A block cipher in CFB turns zeros into E(IV), so the IV carries the published plaintext.
bool passes(const Vector& v) {
    auto engine = makeCipherEngine(v.algorithm, v.mode);
    if (!engine)
        return false;
    const bool stream = v.mode == kModeStream;
    const std::vector<unsigned char> iv = stream ? std::vector<unsigned char>{} : v.input;
    std::vector<unsigned char> data = stream ? v.input : std::vector<unsigned char>(v.input.size());
    const std::vector<unsigned char> original = data;
    engine->setKeyAndIv(v.key, iv);
    engine->encrypt(data);
    if (data != v.expected)
        return false;
    engine->decrypt(data);
    return data == original;
}

std::vector<unsigned char> sha1AbcBlock() {
    std::vector<unsigned char> block(64, 0);
    block[0] = 'a';
    block[1] = 'b';
    block[2] = 'c';
    block[3] = 0x80;
    block[63] = 24; // message length in bits
    return block;
}

} // namespace

bool cipherPrimitivesPassSelfTest() {
    const std::vector<Vector> vectors = {
        {kCipherBlowfish, kModeCfb, textBytes("abcdefghijklmnopqrstuvwxyz"), textBytes("BLOWFISH"),
         hexBytes("324ed0fef413a203")},
        {kCipherTripleDes, kModeCfb, hexBytes("0123456789abcdef23456789abcdef01456789abcdef0123"),
         textBytes("The qufc"), hexBytes("a826fd8ce53b855f")},
        {kCipherDes, kModeCfb, hexBytes("0123456789abcdef"), textBytes("Now is t"),
         hexBytes("3fa40e8a984d4815")},
        // MDC keyed with a padded message block and started from SHA-1's initial state is
        // one SHA-1 compression: the digest of "abc".
        {kCipherMdcShs, kModeCfb, sha1AbcBlock(),
         hexBytes("67452301efcdab8998badcfe10325476c3d2e1f0"),
         hexBytes("a9993e364706816aba3e25717850c26c9cd0d89d")},
        {kCipherRc4, kModeStream, textBytes("Key"), textBytes("Plaintext"),
         hexBytes("bbf316e8d940af0ad3")},
        {kCipherSafer, kModeCfb, hexBytes("01020304050607080000000000000000"),
         hexBytes("0102030405060708"), hexBytes("ff7811e4b3a72e71")},
    };
    try {
        return std::all_of(vectors.begin(), vectors.end(), passes);
    } catch (const CryptoPP::Exception&) {
        return false;
    }
}

} // namespace vn
