#include "content/texture/ktx_loader.h"

#include <algorithm>
#include <array>

#include "content/texture/texture_levels.h"
#include "platform/core/error.h"
#include "platform/render/texture/picture_header.h"

namespace quillora::content::KTXLoader {
namespace {

constexpr size_t ROW_ALIGNMENT = 4;

/// The glInternalFormat values that are understood.
enum class GLFormat : std::uint32_t {
    GL_RGB = 6407,
    GL_RGBA = 6408,
    GL_RGBA4 = 32854,
    GL_COMPRESSED_RGBA_S3TC_DXT1_EXT = 33777,
    GL_COMPRESSED_RGBA_S3TC_DXT5_EXT = 33779,
    GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG = 35840,
    GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG = 35841,
    GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG = 35842,
    GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG = 35843,
    GL_RGB565 = 36194,
    GL_ETC1_RGB8_OES = 36196,
    GL_COMPRESSED_RGB8_ETC2 = 37492,
    GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2 = 37494,
    GL_COMPRESSED_RGBA8_ETC2_EAC = 37496,
};

constexpr std::pair<GLFormat, TextureFormat> FORMATS[] = {
    {GLFormat::GL_RGB, TextureFormat::RGB24},
    {GLFormat::GL_RGBA, TextureFormat::RGBA32},
    {GLFormat::GL_RGBA4, TextureFormat::RGBA4444},
    {GLFormat::GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, TextureFormat::DXT1},
    {GLFormat::GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, TextureFormat::DXT5},
    {GLFormat::GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, TextureFormat::PVRTC_RGB4},
    {GLFormat::GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, TextureFormat::PVRTC_RGB2},
    {GLFormat::GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, TextureFormat::PVRTC_RGBA4},
    {GLFormat::GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, TextureFormat::PVRTC_RGBA2},
    {GLFormat::GL_RGB565, TextureFormat::RGB565},
    {GLFormat::GL_ETC1_RGB8_OES, TextureFormat::ETC_RGB4},
    {GLFormat::GL_COMPRESSED_RGB8_ETC2, TextureFormat::ETC2_RGB},
    {GLFormat::GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, TextureFormat::ETC2_RGBA1},
    {GLFormat::GL_COMPRESSED_RGBA8_ETC2_EAC, TextureFormat::ETC2_RGBA8},
};

/// Bytes per pixel of the formats whose rows a KTX file pads; 0 for the block formats.
size_t PixelSize(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGB24:
            return 3;
        case TextureFormat::RGBA32:
            return 4;
        case TextureFormat::RGBA4444:
        case TextureFormat::RGB565:
            return 2;
        default:
            return 0;
    }
}

TextureFormat ToTextureFormat(std::uint32_t glInternalFormat) {
    const auto* found =
        std::ranges::find(FORMATS, static_cast<GLFormat>(glInternalFormat), &std::pair<GLFormat, TextureFormat>::first);
    if (found == std::end(FORMATS)) {
        throw Error("the KTX format {} is not supported", glInternalFormat);
    }
    return found->second;
}

/// Appends one level with packed rows. A file may store rows padded to four bytes, or the level as it is.
void AppendLevel(Bytes& levels, ByteView stored, TextureFormat format, int width, int height) {
    const size_t packed = TextureLevelSize(format, width, height);
    const size_t pixelSize = PixelSize(format);
    const size_t rowSize = pixelSize * width;
    const size_t paddedRow = (rowSize + ROW_ALIGNMENT - 1) / ROW_ALIGNMENT * ROW_ALIGNMENT;
    if (pixelSize > 0 && paddedRow != rowSize && stored.size() == paddedRow * height) {
        for (int row = 0; row < height; ++row) {
            const ByteView bytes = stored.subspan(row * paddedRow, rowSize);
            levels.insert(levels.end(), bytes.begin(), bytes.end());
        }
        return;
    }
    if (stored.size() < packed) {
        throw Error("a KTX level of {} x {} holds {} bytes, not {}", width, height, stored.size(), packed);
    }
    levels.insert(levels.end(), stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(packed));
}

}  // namespace

bool IsKTXTexture(ByteView data) {
    return IsKtxFile(data);
}

TexturePtr Decode(ByteView data) {
    const PictureHeader header = ReadKtxHeader(data);
    Bitmap::CheckPictureSize(header.width, header.height);
    const auto width = static_cast<int>(header.width);
    const auto height = static_cast<int>(header.height);
    ByteReader reader(data);
    reader.Skip(KTX_IDENTIFIER.size() + 4 * sizeof(std::uint32_t));  // endianness, glType, glTypeSize, glFormat
    const TextureFormat format = ToTextureFormat(reader.Read<std::uint32_t>());
    reader.Skip(3 * sizeof(std::uint32_t));  // glBaseInternalFormat, and the size that the header reader took
    reader.Skip(3 * sizeof(std::uint32_t));  // depth, array elements, faces
    // A count of 0 asks the reader to make the chain itself; the one level in the file is all there is.
    const std::uint32_t levelCount = std::max<std::uint32_t>(reader.Read<std::uint32_t>(), 1);
    if (levelCount > static_cast<std::uint32_t>(detail::MaxLevelCount(width, height))) {
        throw Error("a KTX texture of {} x {} cannot have {} levels", width, height, levelCount);
    }
    if (const auto keyValueSize = reader.Read<std::int32_t>(); keyValueSize > 0) {
        reader.Skip(keyValueSize);
    }

    Bytes levels;
    int levelWidth = width;
    int levelHeight = height;
    for (std::uint32_t level = 0; level < levelCount; ++level) {
        const auto imageSize = reader.Read<std::uint32_t>();
        AppendLevel(levels, reader.Take(imageSize), format, levelWidth, levelHeight);
        levelWidth = std::max(1, levelWidth / 2);
        levelHeight = std::max(1, levelHeight / 2);
    }
    return detail::MakeTexture(width, height, format, levels, levelCount > 1);
}

TexturePtr Load(ByteView data) {
    return detail::OrNull([&] { return Decode(data); });
}

}  // namespace quillora::content::KTXLoader
