#include "content/storage/crypt.h"

#include "platform/codec/rijndael.h"
#include "platform/core/error.h"
#include "platform/core/runtime.h"
#include "platform/device/settings.h"

namespace quillora::content::Crypt {
namespace {

size_t BlockSize(CRYPT_TYPE type) {
    return type == CRYPT_TYPE::AES_128 ? 16 : 32;
}

std::string KeyFromSettings(std::string_view name, CRYPT_TYPE type) {
    std::string key = Shared<Settings>().GetString(name);
    if (key.size() != BlockSize(type)) {
        throw Error("the setting \"{}\" must have {} bytes, not {}", name, BlockSize(type), key.size());
    }
    return key;
}

}  // namespace

std::string MasterKey() {
    return KeyFromSettings("master_key", CRYPT_TYPE::AES_256);
}

std::string AES128MasterKey() {
    return KeyFromSettings("aes128_master_key", CRYPT_TYPE::AES_128);
}

Bytes EncryptAES(ByteView binData, std::string_view AesInitVector, std::string_view AesKey, CRYPT_TYPE type) {
    return Rijndael(BlockSize(type), AsBytes(AesKey), AsBytes(AesInitVector)).Encrypt(binData);
}

Bytes DecryptAES(ByteView binData, std::string_view AesInitVector, std::string_view AesKey, CRYPT_TYPE type) {
    return Rijndael(BlockSize(type), AsBytes(AesKey), AsBytes(AesInitVector)).Decrypt(binData);
}

}  // namespace quillora::content::Crypt
