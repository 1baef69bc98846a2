#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "platform/render/texture/bitmap.h"

namespace quillora::inline platform {

void PrintTo(const Pixel& pixel, std::ostream* out);

}  // namespace quillora::inline platform

namespace quillora::test {

/// Matches a pixel whose channels each lie within `tolerance` of the expected ones.
testing::Matcher<Pixel> IsColor(Pixel expected, int tolerance = 2);
/// The same for a colour written as in templates: "#FF8000", "#FF800080".
testing::Matcher<Pixel> IsColor(std::string_view expected, int tolerance = 2);

/// The start of a PNG file: its signature and its header chunk, for a picture of that size, bit depth and colour type,
/// deflated, unfiltered and not interlaced.
Bytes PngStart(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, std::uint8_t colourType);
/// Appends a chunk of that type: its length, its type, its data and their checksum.
void AppendPngChunk(Bytes& png, std::string_view type, ByteView data);
/// A sound PNG of one bit a pixel, all black: a few kilobytes that decode to as many pixels as they declare, as a
/// hostile picture would.
Bytes BlankPng(int width, int height);

/// The screen as it would be drawn now. Row 0 is the bottom row.
Bitmap CaptureScreen();
/// Also writes it to screenshots/<name>.png beside the test program.
Bitmap Screenshot(const std::string& name);

}  // namespace quillora::test
