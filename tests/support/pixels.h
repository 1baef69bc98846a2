#pragma once

#include <ostream>
#include <string>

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

/// A sound PNG of one bit a pixel, all black: a few kilobytes that decode to as many pixels as they declare, as a
/// hostile picture would.
Bytes BlankPng(int width, int height);

/// The screen as it would be drawn now. Row 0 is the bottom row.
Bitmap CaptureScreen();
/// Also writes it to screenshots/<name>.png beside the test program.
Bitmap Screenshot(const std::string& name);

}  // namespace quillora::test
