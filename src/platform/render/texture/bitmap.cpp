#include "platform/render/texture/bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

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

/// Samples that a side of the sampled copy takes for each pixel of a picture decoded smaller than its file.
constexpr int SAMPLES_PER_SIDE = 4;

/// The largest size of the same shape that is no larger than the picture and fits within the bounds, each side at
/// least one pixel.
std::pair<int, int> FitWithin(int width, int height, int maxWidth, int maxHeight) {
    const double scale = std::min({1.0, static_cast<double>(std::max(1, maxWidth)) / width,
                                   static_cast<double>(std::max(1, maxHeight)) / height});
    if (scale >= 1.0) {
        return {width, height};
    }
    return {std::clamp(static_cast<int>(std::lround(width * scale)), 1, width),
            std::clamp(static_cast<int>(std::lround(height * scale)), 1, height)};
}

/// A surface of plain pixels over `pixels`, which outlive it.
Surface PixelSurface(std::vector<Pixel>& pixels, int width, int height) {
    Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                       width * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_RGBA32),
                    SDL_FreeSurface);
    if (!surface) {
        throw Error("the image is damaged: {}", SDL_GetError());
    }
    return surface;
}

std::uint8_t* SurfaceRow(SDL_Surface& surface, int rowFromBottom) {
    return static_cast<std::uint8_t*>(surface.pixels) + std::ptrdiff_t{surface.pitch} * (surface.h - 1 - rowFromBottom);
}

}  // namespace

// The decoder's surface is converted straight into the bitmap's own pixels: two copies at most, never three.
Bitmap Bitmap::ConvertWhole(SDL_Surface& decoded) {
    Bitmap bitmap(decoded.w, decoded.h);
    const Surface target = PixelSurface(bitmap.m_pixels, bitmap.m_width, bitmap.m_height);
    if (SDL_BlitSurface(&decoded, nullptr, target.get(), nullptr) != 0) {
        throw Error("the image is damaged: {}", SDL_GetError());
    }
    return bitmap;
}

// A few rows and columns a pixel are taken from the decoder's surface, one row at a time through a converted row,
// and averaged down: the picture is never held at its full size as plain pixels.
Bitmap Bitmap::SampleDown(SDL_Surface& decoded, int width, int height) {
    const int sampledWidth = std::min(decoded.w, width * SAMPLES_PER_SIDE);
    const int sampledHeight = std::min(decoded.h, height * SAMPLES_PER_SIDE);
    Bitmap sampled(sampledWidth, sampledHeight);
    std::vector<Pixel> row(static_cast<std::size_t>(decoded.w));
    const Surface rowSurface = PixelSurface(row, decoded.w, 1);
    for (int y = 0; y < sampledHeight; ++y) {
        // Each sample is the middle of the stretch of the file that it stands for.
        SDL_Rect source{0, static_cast<int>((std::int64_t{y} * 2 + 1) * decoded.h / (2 * sampledHeight)), decoded.w, 1};
        if (SDL_BlitSurface(&decoded, &source, rowSurface.get(), nullptr) != 0) {
            throw Error("the image is damaged: {}", SDL_GetError());
        }
        for (int x = 0; x < sampledWidth; ++x) {
            sampled.At(x, y) =
                row[static_cast<std::size_t>((std::int64_t{x} * 2 + 1) * decoded.w / (2 * sampledWidth))];
        }
    }
    return sampled.Resized(width, height);
}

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
    return Decode(file, MAX_SIDE, MAX_SIDE);
}

Bitmap Bitmap::Decode(ByteView file, int maxWidth, int maxHeight) {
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
    const auto [width, height] = FitWithin(decoded->w, decoded->h, maxWidth, maxHeight);
    SDL_SetSurfaceBlendMode(decoded.get(), SDL_BLENDMODE_NONE);
    Bitmap bitmap =
        width < decoded->w || height < decoded->h ? SampleDown(*decoded, width, height) : ConvertWhole(*decoded);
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

Bitmap Bitmap::Resized(int width, int height) const {
    Bitmap resized(width, height);
    if (m_pixels.empty() || resized.m_pixels.empty()) {
        return resized;
    }
    // Each pixel is the mean of the source pixels whose centres it covers, at least one of them.
    const auto span = [](int index, int from, int to) {
        const int first = static_cast<int>(std::int64_t{index} * from / to);
        const int last = std::max(first + 1, static_cast<int>(std::int64_t{index + 1} * from / to));
        return std::pair{first, std::min(last, from)};
    };
    for (int y = 0; y < height; ++y) {
        const auto [top, bottom] = span(y, m_height, height);
        for (int x = 0; x < width; ++x) {
            const auto [left, right] = span(x, m_width, width);
            std::array<std::uint32_t, 4> sum{};
            for (int sy = top; sy < bottom; ++sy) {
                for (int sx = left; sx < right; ++sx) {
                    const Pixel& p = At(sx, sy);
                    sum[0] += p.r;
                    sum[1] += p.g;
                    sum[2] += p.b;
                    sum[3] += p.a;
                }
            }
            const auto count = static_cast<std::uint32_t>((bottom - top) * (right - left));
            const auto mean = [&](int channel) {
                return static_cast<std::uint8_t>((sum[channel] + count / 2) / count);
            };
            resized.At(x, y) = {mean(0), mean(1), mean(2), mean(3)};
        }
    }
    return resized;
}

}  // namespace quillora::inline platform
