#include "platform/render/texture/bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>

#include <SDL_image.h>

#include "platform/core/error.h"
#include "platform/core/files.h"
#include "platform/render/texture/picture_header.h"

namespace quillora::inline platform {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Not IMG_LoadTyped_RW: it tries every format whose signature it finds before the type it is given, so a damaged
// JPEG could reach the SVG or XCF reader.
SDL_Surface* DecodeAs(PictureHeader::Format format, SDL_RWops* stream) {
    switch (format) {
        case PictureHeader::Format::PNG:
            return IMG_LoadPNG_RW(stream);
        case PictureHeader::Format::JPEG:
            return IMG_LoadJPG_RW(stream);
        default:
            return IMG_LoadBMP_RW(stream);
    }
}

std::uint8_t* SurfaceRow(SDL_Surface& surface, int rowFromBottom) {
    return static_cast<std::uint8_t*>(surface.pixels) + std::ptrdiff_t{surface.pitch} * (surface.h - 1 - rowFromBottom);
}

}  // namespace

Pixel Pixel::FromColor(const Color& color) {
    const auto byte = [](float value) {
        return static_cast<std::uint8_t>(value > 0 ? std::min(value, 1.0f) * 255.0f + 0.5f : 0.0f);
    };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

Color Pixel::ToColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Bitmap::Bitmap(int width, int height, Pixel fill) : m_width(width), m_height(height) {
    if (width < 0 || height < 0 || width > MAX_SIDE || height > MAX_SIDE) {
        throw Error("a picture cannot be {} x {} pixels", width, height);
    }
    m_pixels.assign(static_cast<std::size_t>(width) * height, fill);
}

void Bitmap::CheckPictureSize(std::int64_t width, std::int64_t height) {
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE || width * height > MAX_PICTURE_PIXELS) {
        throw Error("a picture cannot be {} x {} pixels", width, height);
    }
}

Bitmap Bitmap::Decode(ByteView file) {
    // The decoder allocates whatever its header claims, so the claim is looked at first.
    const PictureHeader header = ReadPictureHeader(file);
    CheckPictureSize(header.width, header.height);
    SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    Surface decoded(DecodeAs(header.format, stream), SDL_FreeSurface);
    SDL_RWclose(stream);
    if (!decoded) {
        throw Error("the image is damaged: {}", SDL_GetError());
    }
    // Should the decoder ever find another size than the header reader did, the budget still holds for the bitmap.
    CheckPictureSize(decoded->w, decoded->h);
    // The decoder's surface is converted straight into the bitmap's own pixels: two copies at most, never three.
    Bitmap bitmap(decoded->w, decoded->h);
    const Surface target(
        SDL_CreateRGBSurfaceWithFormatFrom(bitmap.m_pixels.data(), bitmap.m_width, bitmap.m_height, 32,
                                           bitmap.m_width * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    SDL_SetSurfaceBlendMode(decoded.get(), SDL_BLENDMODE_NONE);
    if (!target || SDL_BlitSurface(decoded.get(), nullptr, target.get(), nullptr) != 0) {
        throw Error("the image is damaged: {}", SDL_GetError());
    }
    decoded.reset();
    // The surface's first row is the top one, the bitmap's the bottom one.
    for (int top = 0, bottom = bitmap.m_height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(&bitmap.At(0, top), &bitmap.At(0, top) + bitmap.m_width, &bitmap.At(0, bottom));
    }
    return bitmap;
}

Bytes Bitmap::EncodePng() const {
    const Surface surface(SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_RGBA32),
                          SDL_FreeSurface);
    if (!surface || m_pixels.empty()) {
        throw Error("cannot encode a picture of {} x {} pixels", m_width, m_height);
    }
    for (int y = 0; y < m_height; ++y) {
        std::memcpy(SurfaceRow(*surface, y), &At(0, y), m_width * sizeof(Pixel));
    }
    // Room for a picture that does not compress at all.
    Bytes file(m_pixels.size() * (sizeof(Pixel) + 2) + 4096);
    SDL_RWops* stream = SDL_RWFromMem(file.data(), static_cast<int>(file.size()));
    const bool saved = IMG_SavePNG_RW(surface.get(), stream, 0) == 0;
    file.resize(SDL_RWtell(stream));
    SDL_RWclose(stream);
    if (!saved) {
        throw Error("cannot encode a picture: {}", SDL_GetError());
    }
    return file;
}

void Bitmap::SavePng(const std::filesystem::path& path) const {
    WriteFile(path, EncodePng(), {.sync = false});
}

bool Bitmap::IsOpaque() const {
    return std::ranges::all_of(m_pixels, [](Pixel pixel) { return pixel.a == 255; });
}

void Bitmap::DropAlpha() {
    for (Pixel& pixel : m_pixels) {
        pixel.a = 255;
    }
}

void Bitmap::PremultiplyAlpha() {
    for (Pixel& pixel : m_pixels) {
        if (pixel.a != 255) {
            const auto scaled = [&](int channel) { return static_cast<std::uint8_t>((channel * pixel.a + 127) / 255); };
            pixel = {scaled(pixel.r), scaled(pixel.g), scaled(pixel.b), pixel.a};
        }
    }
}

Bitmap Bitmap::HalfSize() const {
    Bitmap half(std::max(1, m_width / 2), std::max(1, m_height / 2));
    for (int y = 0; y < half.m_height; ++y) {
        const int lower = std::min(2 * y, m_height - 1);
        const int upper = std::min(2 * y + 1, m_height - 1);
        for (int x = 0; x < half.m_width; ++x) {
            const int left = std::min(2 * x, m_width - 1);
            const int right = std::min(2 * x + 1, m_width - 1);
            const std::array corners = {At(left, lower), At(right, lower), At(left, upper), At(right, upper)};
            const auto mean = [&](std::uint8_t Pixel::*channel) {
                int sum = 2;
                for (const Pixel& corner : corners) {
                    sum += corner.*channel;
                }
                return static_cast<std::uint8_t>(sum / 4);
            };
            half.At(x, y) = {mean(&Pixel::r), mean(&Pixel::g), mean(&Pixel::b), mean(&Pixel::a)};
        }
    }
    return half;
}

}  // namespace quillora::inline platform
