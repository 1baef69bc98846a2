#include "content/texture/dds_loader.h"

#include <algorithm>

#include "content/texture/texture_levels.h"
#include "platform/core/error.h"
#include "platform/render/texture/picture_header.h"

namespace quillora::content::DDSLoader {
namespace {

constexpr std::string_view MAGIC = "DDS ";
constexpr size_t DATA_OFFSET = 128;

constexpr std::uint32_t DDSD_MIPMAPCOUNT_BIT = 131072;
constexpr std::uint32_t DDPF_ALPHAPIXELS = 1;
constexpr std::uint32_t DDPF_ALPHA = 2;
constexpr std::uint32_t DDPF_FOURCC = 4;
constexpr std::uint32_t DDPF_RGB = 64;
constexpr std::uint32_t DDPF_LUMINANCE = 131072;

struct Masks {
    std::uint32_t red;
    std::uint32_t green;
    std::uint32_t blue;
    std::uint32_t alpha;

    bool Colours(std::uint32_t r, std::uint32_t g, std::uint32_t b) const {
        return red == r && green == g && blue == b;
    }
};

/// How the file's pixels become the texture's.
struct Layout {
    TextureFormat format;
    /// Bytes of a 4 x 4 block, or 0 when the data is not in blocks.
    size_t blockSize = 0;
    /// Bytes of a pixel in the file and in the texture; only without blocks.
    size_t storedPixel = 0;
    size_t pixel = 0;
    /// Stored B, G, R, to be turned round.
    bool swapRedBlue = false;

    size_t LevelSize(int width, int height) const {
        if (blockSize > 0) {
            return blockSize * ((static_cast<size_t>(width) + 3) / 4) * ((static_cast<size_t>(height) + 3) / 4);
        }
        return static_cast<size_t>(width) * height * storedPixel;
    }
};

Layout Uncompressed(TextureFormat format, std::uint32_t bitCount, std::initializer_list<std::uint32_t> allowed,
                    size_t pixel) {
    if (std::ranges::find(allowed, bitCount) == allowed.end()) {
        throw Error("a DDS file of this pixel format cannot have {} bits a pixel", bitCount);
    }
    return {.format = format, .storedPixel = bitCount / 8, .pixel = pixel};
}

Layout ChooseLayout(std::uint32_t flags, ByteView fourCC, std::uint32_t bitCount, const Masks& masks) {
    if (flags & DDPF_FOURCC) {
        if (fourCCEquals(fourCC, "DXT1")) {
            return {.format = TextureFormat::DXT1, .blockSize = 8};
        }
        if (fourCCEquals(fourCC, "DXT5")) {
            return {.format = TextureFormat::DXT5, .blockSize = 16};
        }
        // Taken as plain pixels, which the data then rarely fills.
        return {.format = TextureFormat::ARGB32, .blockSize = 16};
    }
    const bool alphaPixels = (flags & DDPF_ALPHAPIXELS) != 0;
    if (flags & DDPF_RGB) {
        const bool bgr = masks.Colours(0xFF0000, 0xFF00, 0xFF);
        if (bgr || masks.Colours(0xFF, 0xFF00, 0xFF0000)) {
            Layout layout = alphaPixels ? Uncompressed(TextureFormat::RGBA32, bitCount, {32}, 4)
                                        : Uncompressed(TextureFormat::RGB24, bitCount, {24, 32}, 3);
            layout.swapRedBlue = bgr;
            return layout;
        }
        if (masks.Colours(0xF800, 0x7E0, 0x1F)) {
            return Uncompressed(TextureFormat::RGB565, bitCount, {16}, 2);
        }
        if (alphaPixels && masks.alpha == 0xF000 && masks.Colours(0xF00, 0xF0, 0xF)) {
            return Uncompressed(TextureFormat::ARGB4444, bitCount, {16}, 2);
        }
        if (alphaPixels && masks.alpha == 0xF && masks.Colours(0xF000, 0xF0, 0xF00)) {
            return Uncompressed(TextureFormat::RGBA4444, bitCount, {16}, 2);
        }
        throw Error("the DDS pixel masks are not supported");
    }
    if (((flags & DDPF_ALPHA) != 0) != ((flags & DDPF_LUMINANCE) != 0)) {
        return Uncompressed(TextureFormat::Alpha8, bitCount, {8}, 1);
    }
    throw Error("the DDS pixel format is not supported");
}

/// The texture's bytes from the file's: pixels of a fourth, unused byte lose it, and B, G, R turns into R, G, B.
Bytes ToTexturePixels(ByteView stored, const Layout& layout) {
    if (layout.blockSize > 0 || (layout.storedPixel == layout.pixel && !layout.swapRedBlue)) {
        return ToBytes(stored);
    }
    Bytes pixels;
    pixels.reserve(stored.size() / layout.storedPixel * layout.pixel);
    for (size_t at = 0; at + layout.storedPixel <= stored.size(); at += layout.storedPixel) {
        pixels.insert(pixels.end(), stored.begin() + at, stored.begin() + at + layout.pixel);
        if (layout.swapRedBlue) {
            std::swap(pixels[pixels.size() - layout.pixel], pixels[pixels.size() - layout.pixel + 2]);
        }
    }
    return pixels;
}

}  // namespace

bool IsDDSTexture(ByteView data) {
    return AsText(data).starts_with(MAGIC);
}

bool fourCCEquals(ByteView bytes, std::string_view s) {
    return s.size() == 4 && AsText(bytes).starts_with(s);
}

TexturePtr Decode(ByteView data, int mipmapBias) {
    const PictureHeader header = ReadDdsHeader(data);
    Bitmap::CheckPictureSize(header.width, header.height);
    auto width = static_cast<int>(header.width);
    auto height = static_cast<int>(header.height);
    ByteReader reader(data);
    reader.Skip(MAGIC.size() + sizeof(std::uint32_t));  // the header's size, which the header reader checked
    const auto flags = reader.Read<std::uint32_t>();
    reader.Skip(4 * sizeof(std::uint32_t));  // height, width, pitch, depth
    const auto mipMapCount = reader.Read<std::uint32_t>();
    reader.Skip(11 * sizeof(std::uint32_t) + sizeof(std::uint32_t));  // reserved, pixel format size
    const auto formatFlags = reader.Read<std::uint32_t>();
    const ByteView fourCC = reader.Take(4);
    const auto bitCount = reader.Read<std::uint32_t>();
    Masks masks{};
    masks.red = reader.Read<std::uint32_t>();
    masks.green = reader.Read<std::uint32_t>();
    masks.blue = reader.Read<std::uint32_t>();
    masks.alpha = reader.Read<std::uint32_t>();
    const Layout layout = ChooseLayout(formatFlags, fourCC, bitCount, masks);

    const int levels =
        (flags & DDSD_MIPMAPCOUNT_BIT) ? static_cast<int>(std::clamp<std::uint32_t>(mipMapCount, 1, 32)) : 1;
    if (levels > detail::MaxLevelCount(width, height)) {
        throw Error("a DDS texture of {} x {} cannot have {} levels", width, height, levels);
    }
    const int skipped = std::min(std::max(mipmapBias, 0), levels - 1);
    reader.Seek(DATA_OFFSET);
    for (int level = 0; level < skipped; ++level) {
        reader.Skip(layout.LevelSize(width, height));
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    // The levels that are kept must all be there; whatever follows them is not ours.
    size_t keptSize = 0;
    for (int level = skipped, w = width, h = height; level < levels;
         ++level, w = std::max(1, w / 2), h = std::max(1, h / 2)) {
        keptSize += layout.LevelSize(w, h);
    }
    const bool unknownBlocks = layout.blockSize > 0 && layout.format == TextureFormat::ARGB32;
    const ByteView stored = reader.Take(unknownBlocks ? reader.Remaining() : std::min(keptSize, reader.Remaining()));
    if (stored.size() < layout.LevelSize(width, height)) {
        throw Error("the DDS file ends inside its first level");
    }
    // The platform keeps textures at their full size, so no block texture has to be made at another.
    return detail::MakeTexture(width, height, layout.format, ToTexturePixels(stored, layout), levels > 1);
}

TexturePtr Load(ByteView data, int mipmapBias) {
    return detail::OrNull([&] { return Decode(data, mipmapBias); });
}

}  // namespace quillora::content::DDSLoader
