/*
 * Turns a record plus attachment into length-prefixed bytes and back, and seals those bytes with
 * XChaCha20-Poly1305 from libsodium. The entry number and file salt go in as associated data.
 * packEntry writes a field count, then each field in layout order, then the attachment.
 * unpackEntry rejects any mismatch in count, binary width, blob content or trailing bytes. seal
 * and unseal wrap the packed bytes in a random nonce and an authenticated box.
 */
#include "data/sync/SealedEntry.h"

#include "framework/storage/RecordBuffer.h"

#include <sodium.h>

namespace vn::sync {
namespace {

// Little-endian, always 8 bytes: 258 becomes 02 01 followed by six zero bytes.
void putNumber(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void putBytes(std::string& out, std::string_view bytes) {
    putNumber(out, bytes.size());
    out.append(bytes);
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    // m_at never passes the size, so the subtraction cannot wrap; fewer than 8 bytes left fails
    // without moving.
    bool number(std::uint64_t& value) {
        if (m_bytes.size() - m_at < 8)
            return false;
        value = 0;
        for (int i = 0; i < 8; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_bytes[m_at + i]))
                     << (8 * i);
        m_at += 8;
        return true;
    }
    bool bytes(std::string_view& value) {
        std::uint64_t length = 0;
        // A length larger than what remains fails, so a forged length cannot read past the end.
        if (!number(length) || length > m_bytes.size() - m_at)
            return false;
        value = m_bytes.substr(m_at, length);
        m_at += length;
        return true;
    }
    bool done() const { return m_at == m_bytes.size(); }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

// 8 bytes of entry number followed by the salt; a different number or salt makes unseal fail.
std::string associatedData(std::int64_t number, const SaltBytes& salt) {
    std::string data;
    putNumber(data, static_cast<std::uint64_t>(number));
    data.append(reinterpret_cast<const char*>(salt.data()), salt.size());
    return data;
}

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

std::string packEntry(const RecordBuffer& entry, std::string_view attachment) {
    const auto& fields = entry.description().fields();
    std::string out;
    putNumber(out, fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int field = static_cast<int>(i);
        switch (fields[i].kind) {
        case FieldKind::Text:
        case FieldKind::Memo:
            putBytes(out, entry.text(field));
            break;
        case FieldKind::Binary:
            putBytes(out, entry.bytes(field));
            break;
        case FieldKind::Blob:
            // A BLOB field is packed as an empty string; its content travels as the trailing
            // attachment instead.
            putBytes(out, {});
            break;
        default:
            putNumber(out, static_cast<std::uint64_t>(entry.integer(field)));
            break;
        }
    }
    putBytes(out, attachment);
    return out;
}

bool unpackEntry(std::string_view bytes, RecordBuffer& entry, std::string& attachment) {
    const auto& fields = entry.description().fields();
    Reader reader(bytes);
    std::uint64_t count = 0;
    if (!reader.number(count) || count != fields.size())
        return false;
    // On a false return the record may be partly filled and must not be used.
    entry.clear();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int field = static_cast<int>(i);
        std::string_view text;
        std::uint64_t number = 0;
        switch (fields[i].kind) {
        case FieldKind::Text:
        case FieldKind::Memo:
            if (!reader.bytes(text) || !entry.setText(field, text))
                return false;
            break;
        case FieldKind::Binary:
            // Binary fields must match their declared width exactly.
            if (!reader.bytes(text) || text.size() != fields[i].width ||
                !entry.setBytes(field, text))
                return false;
            break;
        case FieldKind::Blob:
            if (!reader.bytes(text) || !text.empty())
                return false;
            break;
        default:
            if (!reader.number(number) ||
                !entry.setInteger(field, static_cast<std::int64_t>(number)))
                return false;
            break;
        }
    }
    std::string_view file;
    // Bytes left over after the attachment also make the input invalid.
    if (!reader.bytes(file) || !reader.done())
        return false;
    attachment.assign(file);
    return true;
}

Sealed seal(const SecretText& key, std::int64_t number, const SaltBytes& salt,
            std::string_view packed) {
    Sealed sealed;
    // A fresh random nonce for each seal; the box is the ciphertext plus the authentication tag.
    sealed.nonce.assign(kNonceBytes, '\0');
    randombytes_buf(sealed.nonce.data(), sealed.nonce.size());
    const std::string data = associatedData(number, salt);
    sealed.box.assign(packed.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char*>(sealed.box.data()),
                                               &length, bytesOf(packed), packed.size(),
                                               bytesOf(data), data.size(), nullptr,
                                               bytesOf(sealed.nonce), bytesOf(key.str()));
    sealed.box.resize(length);
    return sealed;
}

bool unseal(const SecretText& key, std::int64_t number, const SaltBytes& salt, const Sealed& sealed,
            std::string& packed) {
    // Sizes are checked before libsodium is called, so short or malformed input fails early.
    if (sealed.nonce.size() != kNonceBytes || key.str().size() != kKeyBytes ||
        sealed.box.size() < crypto_aead_xchacha20poly1305_ietf_ABYTES)
        return false;
    const std::string data = associatedData(number, salt);
    // Cleared before reuse and again on failure, so a failed unseal leaves no decrypted bytes in
    // packed.
    wipe(packed);
    packed.assign(sealed.box.size() - crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(packed.data()), &length, nullptr, bytesOf(sealed.box),
            sealed.box.size(), bytesOf(data), data.size(), bytesOf(sealed.nonce),
            bytesOf(key.str())) != 0) {
        wipe(packed);
        return false;
    }
    packed.resize(length);
    return true;
}

} // namespace vn::sync
