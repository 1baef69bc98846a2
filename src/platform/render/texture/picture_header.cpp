/*
 * Learns the size a picture declares from its leading bytes alone, without decoding pixels or
 * allocating for them. ReadPictureHeader picks the PNG, JPEG or BMP reader by signature; KTX, DDS
 * and TGA are not among its choices, so a caller names those readers itself. Numbers are read
 * through NumberAt, whose bounds check turns a file that ends too early into an Error. Sizes come
 * back as declared, zero included, and are not compared with any limit here.
 */
#include "platform/render/texture/picture_header.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string_view>

#include "platform/core/error.h"

namespace quillora::inline platform {
namespace {

using enum PictureHeader::Format;

// Takes the most significant byte first in either order, so one loop serves both: the bytes 34 12
// read as little-endian give 0x12, then 0x1234. `length` must not exceed 4, the bytes that the
// result can hold.
std::uint32_t NumberAt(ByteView file, std::size_t offset, int length, std::endian order) {
    if (offset + length > file.size()) {
        throw Error("the image is cut short");
    }
    std::uint32_t value = 0;
    for (int i = 0; i < length; ++i) {
        value = value << 8 | file[offset + (order == std::endian::big ? i : length - 1 - i)];
    }
    return value;
}

std::uint32_t BigEndianAt(ByteView file, std::size_t offset, int length) {
    return NumberAt(file, offset, length, std::endian::big);
}

// Only a four-byte field can come out negative; a two-byte one fills the low half and gives 0 to
// 65535.
std::int32_t LittleEndianAt(ByteView file, std::size_t offset, int length) {
    return static_cast<std::int32_t>(NumberAt(file, offset, length, std::endian::little));
}

// A file shorter than the signature just does not match, so callers need no length check first.
bool StartsWith(ByteView file, std::string_view signature) {
    return AsText(file).starts_with(signature);
}

namespace JpegMarker {
constexpr std::uint8_t TEM = 0x01;
constexpr std::uint8_t SOF0 = 0xC0;
constexpr std::uint8_t DHT = 0xC4;
constexpr std::uint8_t JPG = 0xC8;
constexpr std::uint8_t DAC = 0xCC;
constexpr std::uint8_t SOF15 = 0xCF;
constexpr std::uint8_t RST0 = 0xD0;
constexpr std::uint8_t RST7 = 0xD7;
constexpr std::uint8_t SOI = 0xD8;
constexpr std::uint8_t EOI = 0xD9;
constexpr std::uint8_t SOS = 0xDA;
}  // namespace JpegMarker

}  // namespace

PictureHeader ReadPngHeader(ByteView file) {
    if (!StartsWith(file, "\x89PNG\r\n\x1A\n")) {
        throw Error("not a PNG image");
    }
    constexpr std::uint32_t IMAGE_HEADER_CHUNK = 0x49484452;  // "IHDR"
    // The signature takes 8 bytes and the chunk's length 4, so the chunk's type stands at 12 and
    // its data at 16.
    if (BigEndianAt(file, 12, 4) != IMAGE_HEADER_CHUNK) {
        throw Error("the PNG image does not begin with its header");
    }
    return {PNG, BigEndianAt(file, 16, 4), BigEndianAt(file, 20, 4)};
}

PictureHeader ReadJpegHeader(ByteView file) {
    using namespace JpegMarker;
    if (BigEndianAt(file, 0, 2) != 0xFF00u + SOI) {
        throw Error("not a JPEG image");
    }
    // Each pass returns, throws or moves `at` forward, and the bounds check in NumberAt ends the
    // walk when the file runs out.
    for (std::size_t at = 2;;) {
        // Between segments the decoder passes over stray bytes and fill bytes to the next 0xFF that a marker code
        // follows; 0xFF 0x00 is a stuffed data byte, not a marker.
        if (BigEndianAt(file, at, 1) != 0xFF) {
            ++at;
            continue;
        }
        const auto code = static_cast<std::uint8_t>(BigEndianAt(file, at + 1, 1));
        if (code == 0xFF || code == 0) {
            // After 0xFF 0xFF only one byte is passed, because the second may itself open a
            // marker.
            at += code == 0xFF ? 1 : 2;
            continue;
        }
        at += 2;
        // DHT, JPG and DAC lie within the range of the frame headers but are not frame headers. In
        // a frame header the height comes before the width.
        if (code >= SOF0 && code <= SOF15 && code != DHT && code != JPG && code != DAC) {
            // Length, sample precision, then the number of lines and of samples a line.
            return {JPEG, BigEndianAt(file, at + 5, 2), BigEndianAt(file, at + 3, 2)};
        }
        // These markers stand alone: what follows them is the next marker or stray bytes, never a length.
        if (code == TEM || (code >= RST0 && code <= RST7)) {
            continue;
        }
        if (code == SOI || code == EOI || code == SOS) {
            throw Error("the JPEG image has no frame header before its data");
        }
        // The length counts its own two bytes: a length of 16 read at 4 leads to the next marker
        // at 20.
        at += BigEndianAt(file, at, 2);
    }
}

PictureHeader ReadBmpHeader(ByteView file) {
    if (!StartsWith(file, "BM")) {
        throw Error("not a BMP image");
    }
    constexpr int OLDEST_HEADER_SIZE = 12;
    // The information header starts at 14 with its own size, which decides whether the sides are
    // 16 or 32 bits wide.
    if (LittleEndianAt(file, 14, 4) == OLDEST_HEADER_SIZE) {
        return {BMP, LittleEndianAt(file, 18, 2), LittleEndianAt(file, 20, 2)};
    }
    // Widened to 64 bits before std::abs, because the magnitude of -2147483648 does not fit in 32.
    return {BMP, LittleEndianAt(file, 18, 4), std::abs(std::int64_t{LittleEndianAt(file, 22, 4)})};
}

bool IsKtxFile(ByteView file) {
    // The size is tested first, since `first` must not be asked for more bytes than the view has.
    return file.size() >= KTX_IDENTIFIER.size() &&
           std::ranges::equal(file.first(KTX_IDENTIFIER.size()), KTX_IDENTIFIER);
}

PictureHeader ReadKtxHeader(ByteView file) {
    constexpr std::uint32_t LITTLE_ENDIAN_MARK = 0x04030201;
    if (!IsKtxFile(file)) {
        throw Error("not a KTX file");
    }
    // A big-endian file holds these four bytes reversed, and its sizes would be misread below.
    if (static_cast<std::uint32_t>(LittleEndianAt(file, 12, 4)) != LITTLE_ENDIAN_MARK) {
        throw Error("the KTX file is not little-endian");
    }
    return {KTX, LittleEndianAt(file, 36, 4), LittleEndianAt(file, 40, 4)};
}

PictureHeader ReadDdsHeader(ByteView file) {
    constexpr std::int32_t HEADER_SIZE = 124;
    if (!StartsWith(file, "DDS ")) {
        throw Error("not a DDS file");
    }
    if (LittleEndianAt(file, 4, 4) != HEADER_SIZE) {
        throw Error("the DDS header does not have {} bytes", HEADER_SIZE);
    }
    // Unsigned in the file, so a side past 2^31 is as large as it says, not negative.
    const auto side = [&](std::size_t offset) {
        return std::int64_t{static_cast<std::uint32_t>(LittleEndianAt(file, offset, 4))};
    };
    return {DDS, side(16), side(12)};
}

PictureHeader ReadTgaHeader(ByteView file) {
    // With no signature to test, the only failure is a file of fewer than 16 bytes.
    return {TGA, LittleEndianAt(file, 12, 2), LittleEndianAt(file, 14, 2)};
}

PictureHeader ReadPictureHeader(ByteView file) {
    // Four bytes are enough to choose; ReadPngHeader then checks the whole signature.
    if (StartsWith(file, "\x89PNG")) {
        return ReadPngHeader(file);
    }
    if (StartsWith(file, "\xFF\xD8")) {
        return ReadJpegHeader(file);
    }
    if (StartsWith(file, "BM")) {
        return ReadBmpHeader(file);
    }
    throw Error("not a PNG, JPEG or BMP image");
}

}  // namespace quillora::inline platform
