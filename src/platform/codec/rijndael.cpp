#include "platform/codec/rijndael.h"

#include <algorithm>
#include <bit>

#include "platform/core/error.h"

namespace quillora::inline platform {
namespace {

constexpr size_t ROWS = 4;
using Table = std::array<uint8_t, 256>;

/// Multiplies by x in the cipher's field.
constexpr uint8_t Double(uint8_t value) {
    return static_cast<uint8_t>((value << 1) ^ (value & 0x80 ? 0x1B : 0));
}

/// Each byte's inverse in the field, put through the affine map. The powers of 3 run through every non-zero byte.
constexpr Table MakeSBox() {
    std::array<uint8_t, 255> powers{1};
    for (size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] ^ Double(powers[i - 1]);
    }
    Table box{0x63};
    for (size_t i = 0; i < powers.size(); ++i) {
        const uint8_t inverse = powers[(powers.size() - i) % powers.size()];
        box[powers[i]] = inverse ^ std::rotl(inverse, 1) ^ std::rotl(inverse, 2) ^ std::rotl(inverse, 3) ^
                         std::rotl(inverse, 4) ^ 0x63;
    }
    return box;
}

constexpr Table Invert(const Table& box) {
    Table inverse{};
    for (size_t i = 0; i < box.size(); ++i) {
        inverse[box[i]] = static_cast<uint8_t>(i);
    }
    return inverse;
}

constexpr Table S_BOX = MakeSBox();
constexpr Table INVERSE_S_BOX = Invert(S_BOX);

void MixColumn(uint8_t* column) {
    const uint8_t first = column[0];
    const uint8_t all = column[0] ^ column[1] ^ column[2] ^ column[3];
    column[0] ^= all ^ Double(column[0] ^ column[1]);
    column[1] ^= all ^ Double(column[1] ^ column[2]);
    column[2] ^= all ^ Double(column[2] ^ column[3]);
    column[3] ^= all ^ Double(column[3] ^ first);
}

/// The inverse mix factors into a cheap step followed by the forward mix.
void UnmixColumn(uint8_t* column) {
    const uint8_t even = Double(Double(column[0] ^ column[2]));
    const uint8_t odd = Double(Double(column[1] ^ column[3]));
    column[0] ^= even;
    column[1] ^= odd;
    column[2] ^= even;
    column[3] ^= odd;
    MixColumn(column);
}

}  // namespace

Rijndael::Rijndael(size_t blockSize, ByteView key, ByteView initVector)
    : m_blockSize(blockSize), m_rounds(blockSize / ROWS + 6) {
    if (blockSize != 16 && blockSize != MAX_BLOCK_SIZE) {
        throw Error("a cipher block has 16 or 32 bytes, not {}", blockSize);
    }
    if (key.size() != blockSize || initVector.size() != blockSize) {
        throw Error("the cipher key and vector must have {} bytes, not {} and {}", blockSize, key.size(),
                    initVector.size());
    }
    std::ranges::copy(initVector, m_initVector.begin());
    ExpandKey(key);

    using RowShifts = std::array<size_t, ROWS>;
    const RowShifts shifts = blockSize == MAX_BLOCK_SIZE ? RowShifts{0, 1, 3, 4} : RowShifts{0, 1, 2, 3};
    for (size_t i = 0; i < blockSize; ++i) {
        m_shiftSource[i] = static_cast<uint8_t>((i + ROWS * shifts[i % ROWS]) % blockSize);
    }
}

void Rijndael::ExpandKey(ByteView key) {
    std::ranges::copy(key, m_roundKeys.begin());
    uint8_t roundConstant = 1;
    for (size_t at = key.size(); at < (m_rounds + 1) * m_blockSize; at += ROWS) {
        std::array<uint8_t, ROWS> word;
        std::copy_n(&m_roundKeys[at - ROWS], ROWS, word.begin());
        const size_t place = at % key.size();
        if (place == 0 || place == 16) {
            std::ranges::transform(word, word.begin(), [](uint8_t byte) { return S_BOX[byte]; });
        }
        if (place == 0) {
            std::ranges::rotate(word, word.begin() + 1);
            word[0] ^= roundConstant;
            roundConstant = Double(roundConstant);
        }
        for (size_t i = 0; i < ROWS; ++i) {
            m_roundKeys[at + i] = m_roundKeys[at + i - key.size()] ^ word[i];
        }
    }
}

void Rijndael::AddRoundKey(Block& state, size_t round) const {
    for (size_t i = 0; i < m_blockSize; ++i) {
        state[i] ^= m_roundKeys[round * m_blockSize + i];
    }
}

void Rijndael::EncryptBlock(Block& state) const {
    AddRoundKey(state, 0);
    for (size_t round = 1; round <= m_rounds; ++round) {
        const Block before = state;
        for (size_t i = 0; i < m_blockSize; ++i) {
            state[i] = S_BOX[before[m_shiftSource[i]]];
        }
        for (size_t i = 0; round < m_rounds && i < m_blockSize; i += ROWS) {
            MixColumn(&state[i]);
        }
        AddRoundKey(state, round);
    }
}

void Rijndael::DecryptBlock(Block& state) const {
    for (size_t round = m_rounds; round >= 1; --round) {
        AddRoundKey(state, round);
        for (size_t i = 0; round < m_rounds && i < m_blockSize; i += ROWS) {
            UnmixColumn(&state[i]);
        }
        const Block before = state;
        for (size_t i = 0; i < m_blockSize; ++i) {
            state[m_shiftSource[i]] = INVERSE_S_BOX[before[i]];
        }
    }
    AddRoundKey(state, 0);
}

Bytes Rijndael::Encrypt(ByteView plain) const {
    Bytes data(plain.begin(), plain.end());
    data.resize((plain.size() + m_blockSize - 1) / m_blockSize * m_blockSize);
    Block state = m_initVector;
    for (size_t at = 0; at < data.size(); at += m_blockSize) {
        for (size_t i = 0; i < m_blockSize; ++i) {
            state[i] ^= data[at + i];
        }
        EncryptBlock(state);
        std::copy_n(state.begin(), m_blockSize, &data[at]);
    }
    return data;
}

Bytes Rijndael::Decrypt(ByteView cipher) const {
    if (cipher.size() % m_blockSize != 0) {
        throw Error("{} bytes of cipher text are not whole blocks of {}", cipher.size(), m_blockSize);
    }
    Bytes data(cipher.size());
    for (size_t at = 0; at < cipher.size(); at += m_blockSize) {
        Block state{};
        std::copy_n(&cipher[at], m_blockSize, state.begin());
        DecryptBlock(state);
        const uint8_t* previous = at == 0 ? m_initVector.data() : &cipher[at - m_blockSize];
        for (size_t i = 0; i < m_blockSize; ++i) {
            data[at + i] = state[i] ^ previous[i];
        }
    }
    return data;
}

}  // namespace quillora::inline platform
