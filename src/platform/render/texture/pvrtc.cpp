#include "platform/render/texture/pvrtc.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/core/error.h"

// A PVRTC picture is two low-resolution pictures, one texel of each to a block, and a weight for every pixel. A pixel
// is the weighted mix of the two pictures after both were enlarged bilinearly, wrapping round at the edges.

namespace quillora::inline platform {
namespace {

constexpr int BLOCK_HEIGHT = 4;
constexpr int BLOCK_BYTES = 8;
constexpr int FULL_WEIGHT = 8;
constexpr std::array<int, 4> WEIGHTS = {0, 3, 5, 8};
constexpr std::array<int, 4> PUNCH_THROUGH_WEIGHTS = {0, 4, 4, 8};

/// Red, green and blue of five bits, alpha of four.
using Channels = std::array<int, 4>;

struct Block {
    std::uint32_t weights;
    bool alternateMode;
    Channels low;
    Channels high;
};

struct Modulation {
    int weight;
    bool transparent = false;
};

int BlockWidth(int bitsPerPixel) {
    return bitsPerPixel == 2 ? 8 : 4;
}

int BlockCount(int pixels, int blockSide) {
    return std::max(2, (pixels + blockSide - 1) / blockSide);
}

int WidenToFiveBits(unsigned word, int shift, int bits) {
    const int value = static_cast<int>(word >> shift & ((1U << bits) - 1)) << (5 - bits);
    return value | value >> bits;
}

// The low colour gives up its last bit of blue to the block's mode flag.
Channels UnpackColor(unsigned word, int spareBits) {
    if ((word & 0x8000) != 0) {
        return {WidenToFiveBits(word, 10, 5), WidenToFiveBits(word, 5, 5),
                WidenToFiveBits(word, spareBits, 5 - spareBits), 15};
    }
    return {WidenToFiveBits(word, 8, 4), WidenToFiveBits(word, 4, 4), WidenToFiveBits(word, spareBits, 4 - spareBits),
            static_cast<int>(word >> 12 & 7) << 1};
}

// Blocks are stored in Z order over the shorter side; what is left of the longer side counts whole squares.
std::size_t StoredIndex(unsigned x, unsigned y, unsigned columns, unsigned rows) {
    const int sharedBits = std::countr_zero(std::min(columns, rows));
    std::size_t index = static_cast<std::size_t>((x | y) >> sharedBits) << (2 * sharedBits);
    for (int bit = 0; bit < sharedBits; ++bit) {
        index |= (y >> bit & 1U) << (2 * bit) | (x >> bit & 1U) << (2 * bit + 1);
    }
    return index;
}

class Picture {
public:
    Picture(ByteView data, int width, int height, int bitsPerPixel)
        : m_blockWidth(BlockWidth(bitsPerPixel)),
          m_columns(BlockCount(width, m_blockWidth)),
          m_rows(BlockCount(height, BLOCK_HEIGHT)) {
        for (int row = 0; row < m_rows; ++row) {
            for (int column = 0; column < m_columns; ++column) {
                std::array<std::uint32_t, 2> words{};
                std::memcpy(words.data(), &data[StoredIndex(column, row, m_columns, m_rows) * BLOCK_BYTES],
                            BLOCK_BYTES);
                m_blocks.push_back(
                    {words[0], (words[1] & 1) != 0, UnpackColor(words[1] & 0xFFFF, 1), UnpackColor(words[1] >> 16, 0)});
            }
        }
    }

    Pixel At(int x, int y) const {
        const Modulation modulation = m_blockWidth == 4 ? FourBitModulation(x, y) : Modulation{TwoBitWeight(x, y)};
        const Channels low = Enlarged(&Block::low, x, y);
        const Channels high = Enlarged(&Block::high, x, y);
        const auto mixed = [&](int channel) {
            return static_cast<std::uint8_t>(
                (low[channel] * (FULL_WEIGHT - modulation.weight) + high[channel] * modulation.weight) / FULL_WEIGHT);
        };
        return {mixed(0), mixed(1), mixed(2), modulation.transparent ? std::uint8_t{0} : mixed(3)};
    }

private:
    int WrapX(int x) const { return x & (m_columns * m_blockWidth - 1); }
    int WrapY(int y) const { return y & (m_rows * BLOCK_HEIGHT - 1); }

    const Block& BlockAt(int x, int y) const {
        return m_blocks[WrapY(y) / BLOCK_HEIGHT * m_columns + WrapX(x) / m_blockWidth];
    }

    /// One of the two pictures at a pixel, in bytes. A block's colour holds at its centre.
    Channels Enlarged(Channels Block::*picture, int x, int y) const {
        x = WrapX(x - m_blockWidth / 2);
        y = WrapY(y - BLOCK_HEIGHT / 2);
        const int across = x % m_blockWidth;
        const int up = y % BLOCK_HEIGHT;
        const Channels& origin = BlockAt(x, y).*picture;
        const Channels& right = BlockAt(x + m_blockWidth, y).*picture;
        const Channels& above = BlockAt(x, y + BLOCK_HEIGHT).*picture;
        const Channels& diagonal = BlockAt(x + m_blockWidth, y + BLOCK_HEIGHT).*picture;
        Channels result{};
        for (int i = 0; i < 4; ++i) {
            const int lower = origin[i] * (m_blockWidth - across) + right[i] * across;
            const int upper = above[i] * (m_blockWidth - across) + diagonal[i] * across;
            const int fullScale = m_blockWidth * BLOCK_HEIGHT * (i == 3 ? 15 : 31);
            result[i] = ((lower * (BLOCK_HEIGHT - up) + upper * up) * 255 + fullScale / 2) / fullScale;
        }
        return result;
    }

    Modulation FourBitModulation(int x, int y) const {
        const Block& block = BlockAt(x, y);
        const unsigned code = block.weights >> (2 * (y % 4 * 4 + x % 4)) & 3;
        return block.alternateMode ? Modulation{PUNCH_THROUGH_WEIGHTS[code], code == 2} : Modulation{WEIGHTS[code]};
    }

    // In the alternate mode only every other pixel has a weight, like a chessboard, and two of those lend their low
    // bit to say which neighbours the remaining pixels follow.
    static constexpr int ONE_DIRECTION_BIT = 0;
    static constexpr int VERTICAL_BIT = 20;

    int StoredTwoBitWeight(int x, int y) const {
        const Block& block = BlockAt(x, y);
        const int pixel = WrapY(y) % 4 * 8 + WrapX(x) % 8;
        if (!block.alternateMode) {
            return static_cast<int>(block.weights >> pixel & 1) * FULL_WEIGHT;
        }
        const int shift = pixel / 2 * 2;
        const unsigned code = block.weights >> shift & 3;
        const bool lendsBit = shift == ONE_DIRECTION_BIT || (shift == VERTICAL_BIT && (block.weights & 1) != 0);
        return lendsBit ? static_cast<int>(code >> 1) * FULL_WEIGHT : WEIGHTS[code];
    }

    int TwoBitWeight(int x, int y) const {
        const Block& block = BlockAt(x, y);
        if (!block.alternateMode || (x + y) % 2 == 0) {
            return StoredTwoBitWeight(x, y);
        }
        const int horizontal = StoredTwoBitWeight(x - 1, y) + StoredTwoBitWeight(x + 1, y);
        const int vertical = StoredTwoBitWeight(x, y - 1) + StoredTwoBitWeight(x, y + 1);
        if ((block.weights >> ONE_DIRECTION_BIT & 1) == 0) {
            return (horizontal + vertical + 2) / 4;
        }
        return (((block.weights >> VERTICAL_BIT & 1) != 0 ? vertical : horizontal) + 1) / 2;
    }

    int m_blockWidth;
    int m_columns;
    int m_rows;
    std::vector<Block> m_blocks;
};

}  // namespace

std::size_t PvrtcSize(int width, int height, int bitsPerPixel) {
    return std::size_t{BLOCK_BYTES} * BlockCount(width, BlockWidth(bitsPerPixel)) * BlockCount(height, BLOCK_HEIGHT);
}

void ExpandPvrtc(ByteView data, int bitsPerPixel, bool hasAlpha, Bitmap& out) {
    if (!std::has_single_bit<unsigned>(out.Width()) || !std::has_single_bit<unsigned>(out.Height())) {
        throw Error("the sides of a PVRTC texture must be powers of two, not {} x {}", out.Width(), out.Height());
    }
    const Picture picture(data, out.Width(), out.Height(), bitsPerPixel);
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            Pixel& pixel = out.At(x, y) = picture.At(x, y);
            pixel.a = hasAlpha ? pixel.a : 255;
        }
    }
}

}  // namespace quillora::inline platform
