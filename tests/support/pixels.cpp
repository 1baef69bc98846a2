#include "support/pixels.h"

#include "platform/render/render_system.h"

namespace quillora::inline platform {

void PrintTo(const Pixel& pixel, std::ostream* out) {
    *out << fmt::format("#{:02X}{:02X}{:02X}{:02X}", pixel.r, pixel.g, pixel.b, pixel.a);
}

}  // namespace quillora::inline platform

namespace quillora::test {
namespace {

MATCHER_P2(IsNear, expected, tolerance,
           fmt::format("is within {} of {}", tolerance, testing::PrintToString(expected))) {
    return std::max({std::abs(arg.r - expected.r), std::abs(arg.g - expected.g), std::abs(arg.b - expected.b),
                     std::abs(arg.a - expected.a)}) <= tolerance;
}

}  // namespace

testing::Matcher<Pixel> IsColor(Pixel expected, int tolerance) {
    return IsNear(expected, tolerance);
}

testing::Matcher<Pixel> IsColor(std::string_view expected, int tolerance) {
    return IsColor(Pixel::FromColor(Color::Parse(expected).value()), tolerance);
}

Bitmap CaptureScreen() {
    return Shared<RenderSystem>().Capture();
}

Bitmap Screenshot(const std::string& name) {
    Bitmap screen = CaptureScreen();
    screen.SavePng(ProgramFolder() / "screenshots" / (name + ".png"));
    return screen;
}

}  // namespace quillora::test
