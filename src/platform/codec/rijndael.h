#pragma once

#include <array>
#include <cstdint>

#include "platform/core/bytes.h"

namespace quillora::inline platform {

/// The Rijndael cipher in CBC mode with equal key and block sizes of 128 or 256 bits. The 256-bit block is not part of
/// AES, so OpenSSL does not offer it.
class Rijndael {
public:
    /// Raises an Error unless the key and the vector both have `blockSize` bytes, 16 or 32.
    Rijndael(size_t blockSize, ByteView key, ByteView initVector);

    /// Pads with zeros up to a whole block; whole blocks get no padding.
    Bytes Encrypt(ByteView plain) const;
    /// Keeps the padding. Raises an Error unless the data is whole blocks.
    Bytes Decrypt(ByteView cipher) const;

private:
    static constexpr size_t MAX_BLOCK_SIZE = 32;
    static constexpr size_t MAX_COLUMNS = MAX_BLOCK_SIZE / 4;
    static constexpr size_t MAX_ROUNDS = 14;
    /// A block as its columns, each a word whose lowest byte is the column's first row.
    using Block = std::array<uint32_t, MAX_COLUMNS>;
    using RoundKeys = std::array<uint32_t, (MAX_ROUNDS + 1) * MAX_COLUMNS>;

    void ExpandKey(ByteView key);
    void EncryptBlock(Block& state) const;
    void DecryptBlock(Block& state) const;
    Block Load(const uint8_t* bytes) const;
    void Store(const Block& state, uint8_t* bytes) const;

    size_t m_blockSize;
    size_t m_columns;
    size_t m_rounds;
    Block m_initVector{};
    RoundKeys m_roundKeys{};
    /// The round keys of decryption, in the order it uses them.
    RoundKeys m_inverseKeys{};
};

}  // namespace quillora::inline platform
