/*
 * Computes CRC-32 with zlib and MD5 with OpenSSL. Both MD5 functions feed an Md5Hasher, which
 * takes any number of Add calls and then one Finish.
 */
#include "platform/codec/digest.h"

#include <fstream>
#include <memory>

#include <openssl/evp.h>
#include <zlib.h>

#include "platform/core/error.h"

namespace quillora::inline platform {
namespace {

class Md5Hasher {
public:
    Md5Hasher() {
        if (!m_context || EVP_DigestInit_ex(m_context.get(), EVP_md5(), nullptr) != 1) {
            throw Error("MD5 is not available");
        }
    }

    void Add(const void* data, size_t size) { EVP_DigestUpdate(m_context.get(), data, size); }

    Md5Digest Finish() {
        Md5Digest digest{};
        EVP_DigestFinal_ex(m_context.get(), digest.data(), nullptr);
        return digest;
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> m_context{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

}  // namespace

uint32_t Crc32(ByteView data) {
    return static_cast<uint32_t>(crc32_z(0, data.data(), data.size()));
}

Md5Digest Md5(ByteView data) {
    Md5Hasher hasher;
    hasher.Add(data.data(), data.size());
    return hasher.Finish();
}

Md5Digest Md5OfFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> piece(64 * 1024);
    Md5Hasher hasher;
    while (file) {
        file.read(piece.data(), std::ssize(piece));
        // The last read comes up short and fails the stream, yet its bytes count: a file of
        // 100,000 bytes arrives as 65,536 and then 34,464.
        hasher.Add(piece.data(), static_cast<size_t>(file.gcount()));
    }
    // A file that did not open skips the loop without reaching its end, so it raises the Error
    // here too.
    if (!file.eof()) {
        throw Error("cannot read {}", path.string());
    }
    return hasher.Finish();
}

}  // namespace quillora::inline platform
