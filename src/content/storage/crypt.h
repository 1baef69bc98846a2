#pragma once

#include <string>
#include <string_view>

#include "platform/core/bytes.h"

/// The cipher for content at rest: Rijndael in CBC mode with zero padding. Despite the names, AES_256 uses a 256-bit
/// block and so is not AES. Keys and vectors are used as their UTF-8 bytes; a wrong length raises an Error.
namespace quillora::content::Crypt {

enum class CRYPT_TYPE { AES_128 = 0, AES_256 = 1 };

/// The settings "master_key" (32 bytes) and "aes128_master_key" (16), which serve as vectors. Files written under one
/// value cannot be read under another.
std::string MasterKey();
std::string AES128MasterKey();

Bytes EncryptAES(ByteView binData, std::string_view AesInitVector, std::string_view AesKey, CRYPT_TYPE type);
/// The padding stays, so the result is as long as the input.
Bytes DecryptAES(ByteView binData, std::string_view AesInitVector, std::string_view AesKey, CRYPT_TYPE type);

}  // namespace quillora::content::Crypt
