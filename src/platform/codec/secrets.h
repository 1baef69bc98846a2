#pragma once

#include <string>
#include <string_view>

#include "platform/core/bytes.h"

namespace quillora::inline platform {

/// Bytes from the system's secure generator, which no seed affects.
Bytes SecureRandomBytes(size_t count);

/// A random GUID in its 36-character, hyphenated, lower-case form.
std::string NewGuid();
/// A random GUID as 32 lower-case hexadecimal digits.
std::string NewCompactGuid();

/// Compares in a time that does not depend on where the texts differ.
bool SecretsEqual(std::string_view left, std::string_view right);

inline constexpr int PASSWORD_HASH_ROUNDS = 100'000;

/// A salted PBKDF2 hash, as one text that carries its own salt and round count.
std::string HashPassword(std::string_view password, int rounds = PASSWORD_HASH_ROUNDS);
bool VerifyPassword(std::string_view password, std::string_view storedHash);

}  // namespace quillora::inline platform
