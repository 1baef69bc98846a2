#include "platform/codec/secrets.h"

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/core/error.h"
#include "platform/core/text.h"

namespace quillora::inline platform {
namespace {

constexpr size_t SALT_SIZE = 16;
constexpr int HASH_SIZE = 32;

std::string HashWithSalt(std::string_view password, int rounds, std::string_view salt) {
    Bytes hash(HASH_SIZE);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), AsBytes(salt).data(),
                          static_cast<int>(salt.size()), rounds, EVP_sha256(), HASH_SIZE, hash.data()) != 1) {
        throw Error("the password could not be hashed");
    }
    return fmt::format("pbkdf2-sha256${}${}${}", rounds, salt, ToHex(hash));
}

}  // namespace

Bytes SecureRandomBytes(size_t count) {
    Bytes bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        throw Error("the secure random generator failed");
    }
    return bytes;
}

std::string NewCompactGuid() {
    Bytes bytes = SecureRandomBytes(16);
    bytes[6] = (bytes[6] & 0x0F) | 0x40;  // version 4
    bytes[8] = (bytes[8] & 0x3F) | 0x80;  // RFC 4122 variant
    return ToHex(bytes);
}

std::string NewGuid() {
    std::string guid = NewCompactGuid();
    for (const size_t position : {8, 13, 18, 23}) {
        guid.insert(position, 1, '-');
    }
    return guid;
}

bool SecretsEqual(std::string_view left, std::string_view right) {
    return left.size() == right.size() && CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

std::string HashPassword(std::string_view password, int rounds) {
    return HashWithSalt(password, rounds, ToHex(SecureRandomBytes(SALT_SIZE)));
}

bool VerifyPassword(std::string_view password, std::string_view storedHash) {
    const auto fields = Split(storedHash, '$');
    const int rounds = fields.size() == 4 ? ParseInt(fields[1]).value_or(0) : 0;
    return rounds > 0 && SecretsEqual(HashWithSalt(password, rounds, fields[2]), storedHash);
}

}  // namespace quillora::inline platform
