/*
 * Turns bytes into Base64 text and back through OpenSSL's block routines, the decoder checking the
 * shape of its input first.
 */
#include "platform/codec/base64.h"

#include <openssl/evp.h>

namespace quillora::inline platform {

std::string Base64Encode(ByteView data) {
    // Each group of up to three bytes takes four characters, so 4 bytes give 8. EVP_EncodeBlock
    // also writes a closing zero, which lands on the string's own terminator.
    std::string text((data.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(), static_cast<int>(data.size()));
    return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string compact(text);
    std::erase_if(compact, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });

    // OpenSSL takes padding anywhere and counts it as data, so the shape is checked here.
    const size_t digits = std::min(compact.find_first_not_of(ALPHABET), compact.size());
    const size_t padding = compact.size() - digits;
    if (compact.size() % 4 != 0 || padding > 2 || compact.find_first_not_of('=', digits) != std::string::npos) {
        return std::nullopt;
    }
    Bytes data(compact.size() / 4 * 3);
    EVP_DecodeBlock(data.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                    static_cast<int>(compact.size()));
    // Padding was decoded as zero bytes: "TQ==" fills 3 bytes, of which only the first is data.
    data.resize(data.size() - padding);
    return data;
}

}  // namespace quillora::inline platform
