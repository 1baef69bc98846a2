#include "platform/codec/rijndael.h"

#include <algorithm>
#include <bit>

#include "platform/core/error.h"

namespace quillora::inline platform {
namespace {

constexpr size_t ROWS = 4;
/// The columns of a 128-bit block.
constexpr size_t NARROW_COLUMNS = 4;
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

/// Multiplies in the cipher's field.
constexpr uint8_t Multiply(uint8_t value, uint8_t factor) {
    uint8_t product = 0;
    for (; factor != 0; factor >>= 1, value = Double(value)) {
        product ^= factor & 1 ? value : 0;
    }
    return product;
}

using Words = std::array<uint32_t, 256>;
/// A round table for each row: a byte's share of its column, rotated down to the row's place.
using RoundTables = std::array<Words, ROWS>;
using State = std::array<uint32_t, 8>;

/// One column of the mix, four factors from the first row down, times each byte through `box`: what a byte adds to
/// its column in a round. A byte of a lower row adds the same, rotated down by its row.
constexpr RoundTables MakeRoundTables(const Table& box, std::array<uint8_t, ROWS> factors) {
    RoundTables tables{};
    for (size_t i = 0; i < box.size(); ++i) {
        uint32_t word = 0;
        for (size_t row = 0; row < ROWS; ++row) {
            word |= static_cast<uint32_t>(Multiply(box[i], factors[row])) << (8 * row);
        }
        for (size_t row = 0; row < ROWS; ++row) {
            tables[row][i] = std::rotl(word, static_cast<int>(8 * row));
        }
    }
    return tables;
}

constexpr std::array<uint8_t, ROWS> MIX_FACTORS = {2, 1, 1, 3};
constexpr std::array<uint8_t, ROWS> UNMIX_FACTORS = {14, 9, 13, 11};
constexpr RoundTables MIX = MakeRoundTables(S_BOX, MIX_FACTORS);
constexpr RoundTables UNMIX = MakeRoundTables(INVERSE_S_BOX, UNMIX_FACTORS);
/// The inverse mix alone, for the round keys of decryption.
constexpr RoundTables UNMIX_ONLY = MakeRoundTables(
    [] {
        Table identity{};
        for (size_t i = 0; i < identity.size(); ++i) {
            identity[i] = static_cast<uint8_t>(i);
        }
        return identity;
    }(),
    UNMIX_FACTORS);

constexpr uint8_t ByteOf(uint32_t word, size_t row) {
    return static_cast<uint8_t>(word >> (8 * row));
}

/// The column that a row's byte of `column` comes from in a round: the rows shift left while encrypting, and back
/// while decrypting.
template <size_t COLUMNS, bool ENCRYPT>
constexpr size_t SourceOf(size_t column, size_t row) {
    // The rows of the wide block shift further.
    constexpr std::array<size_t, ROWS> shifts =
        COLUMNS > NARROW_COLUMNS ? std::array<size_t, ROWS>{0, 1, 3, 4} : std::array<size_t, ROWS>{0, 1, 2, 3};
    return (ENCRYPT ? column + shifts[row] : column + COLUMNS - shifts[row]) % COLUMNS;
}

/// Every round of one direction over a block of `COLUMNS` columns, with the round keys in the order they are used.
template <size_t COLUMNS, bool ENCRYPT>
void RunRounds(State& state, const uint32_t* keys, size_t rounds) {
    const RoundTables& tables = ENCRYPT ? MIX : UNMIX;
    const Table& box = ENCRYPT ? S_BOX : INVERSE_S_BOX;
    for (size_t column = 0; column < COLUMNS; ++column) {
        state[column] ^= keys[column];
    }
    for (size_t round = 1; round < rounds; ++round) {
        const State before = state;
        keys += COLUMNS;
        for (size_t column = 0; column < COLUMNS; ++column) {
            state[column] = tables[0][ByteOf(before[SourceOf<COLUMNS, ENCRYPT>(column, 0)], 0)] ^
                            tables[1][ByteOf(before[SourceOf<COLUMNS, ENCRYPT>(column, 1)], 1)] ^
                            tables[2][ByteOf(before[SourceOf<COLUMNS, ENCRYPT>(column, 2)], 2)] ^
                            tables[3][ByteOf(before[SourceOf<COLUMNS, ENCRYPT>(column, 3)], 3)] ^ keys[column];
        }
    }
    // The last round has no mix.
    const State before = state;
    keys += COLUMNS;
    for (size_t column = 0; column < COLUMNS; ++column) {
        uint32_t word = 0;
        for (size_t row = 0; row < ROWS; ++row) {
            word |= static_cast<uint32_t>(box[ByteOf(before[SourceOf<COLUMNS, ENCRYPT>(column, row)], row)])
                    << (8 * row);
        }
        state[column] = word ^ keys[column];
    }
}

/// The key's bytes through the S-box, as the key schedule takes them.
uint32_t SubstituteWord(uint32_t word) {
    uint32_t substituted = 0;
    for (size_t row = 0; row < ROWS; ++row) {
        substituted |= static_cast<uint32_t>(S_BOX[ByteOf(word, row)]) << (8 * row);
    }
    return substituted;
}

uint32_t UnmixWord(uint32_t word) {
    uint32_t unmixed = 0;
    for (size_t row = 0; row < ROWS; ++row) {
        unmixed ^= UNMIX_ONLY[row][ByteOf(word, row)];
    }
    return unmixed;
}

}  // namespace

Rijndael::Rijndael(size_t blockSize, ByteView key, ByteView initVector)
    : m_blockSize(blockSize), m_columns(blockSize / ROWS), m_rounds(blockSize / ROWS + 6) {
    if (blockSize != 16 && blockSize != MAX_BLOCK_SIZE) {
        throw Error("a cipher block has 16 or 32 bytes, not {}", blockSize);
    }
    if (key.size() != blockSize || initVector.size() != blockSize) {
        throw Error("the cipher key and vector must have {} bytes, not {} and {}", blockSize, key.size(),
                    initVector.size());
    }
    m_initVector = Load(initVector.data());
    ExpandKey(key);
}

void Rijndael::ExpandKey(ByteView key) {
    const size_t keyWords = key.size() / ROWS;
    const Block first = Load(key.data());
    std::copy_n(first.begin(), keyWords, m_roundKeys.begin());
    uint8_t roundConstant = 1;
    for (size_t at = keyWords; at < (m_rounds + 1) * m_columns; ++at) {
        uint32_t word = m_roundKeys[at - 1];
        const size_t place = at % keyWords;
        if (place == 0 || place == 4) {
            word = SubstituteWord(word);
        }
        if (place == 0) {
            word = std::rotr(word, 8) ^ roundConstant;
            roundConstant = Double(roundConstant);
        }
        m_roundKeys[at] = m_roundKeys[at - keyWords] ^ word;
    }
    // Decryption runs the rounds backwards, with the inverse mix before the key: so its keys come in reverse order, and
    // all but the outer two go through the inverse mix.
    for (size_t round = 0; round <= m_rounds; ++round) {
        for (size_t column = 0; column < m_columns; ++column) {
            const uint32_t word = m_roundKeys[(m_rounds - round) * m_columns + column];
            m_inverseKeys[round * m_columns + column] = round == 0 || round == m_rounds ? word : UnmixWord(word);
        }
    }
}

Rijndael::Block Rijndael::Load(const uint8_t* bytes) const {
    Block state{};
    for (size_t i = 0; i < m_blockSize; ++i) {
        state[i / ROWS] |= static_cast<uint32_t>(bytes[i]) << (8 * (i % ROWS));
    }
    return state;
}

void Rijndael::Store(const Block& state, uint8_t* bytes) const {
    for (size_t i = 0; i < m_blockSize; ++i) {
        bytes[i] = ByteOf(state[i / ROWS], i % ROWS);
    }
}

void Rijndael::EncryptBlock(Block& state) const {
    if (m_columns == MAX_COLUMNS) {
        RunRounds<MAX_COLUMNS, true>(state, m_roundKeys.data(), m_rounds);
    } else {
        RunRounds<NARROW_COLUMNS, true>(state, m_roundKeys.data(), m_rounds);
    }
}

void Rijndael::DecryptBlock(Block& state) const {
    if (m_columns == MAX_COLUMNS) {
        RunRounds<MAX_COLUMNS, false>(state, m_inverseKeys.data(), m_rounds);
    } else {
        RunRounds<NARROW_COLUMNS, false>(state, m_inverseKeys.data(), m_rounds);
    }
}

Bytes Rijndael::Encrypt(ByteView plain) const {
    Bytes data(plain.begin(), plain.end());
    data.resize((plain.size() + m_blockSize - 1) / m_blockSize * m_blockSize);
    Block state = m_initVector;
    for (size_t at = 0; at < data.size(); at += m_blockSize) {
        const Block block = Load(&data[at]);
        for (size_t column = 0; column < m_columns; ++column) {
            state[column] ^= block[column];
        }
        EncryptBlock(state);
        Store(state, &data[at]);
    }
    return data;
}

Bytes Rijndael::Decrypt(ByteView cipher) const {
    if (cipher.size() % m_blockSize != 0) {
        throw Error("{} bytes of cipher text are not whole blocks of {}", cipher.size(), m_blockSize);
    }
    Bytes data(cipher.size());
    Block previous = m_initVector;
    for (size_t at = 0; at < cipher.size(); at += m_blockSize) {
        const Block block = Load(&cipher[at]);
        Block state = block;
        DecryptBlock(state);
        for (size_t column = 0; column < m_columns; ++column) {
            state[column] ^= previous[column];
        }
        Store(state, &data[at]);
        previous = block;
    }
    return data;
}

}  // namespace quillora::inline platform
