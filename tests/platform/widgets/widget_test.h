#pragma once

#include "platform/device/synthetic_input.h"
#include "platform/device/window.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "support/pixels.h"
#include "support/runtime_test.h"

namespace quillora::inline platform {

inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "{(" << rect.min.x << ", " << rect.min.y << "), (" << rect.max.x << ", " << rect.max.y << ")}";
}

}  // namespace quillora::inline platform

namespace quillora::test {

/// A window of 200 x 200 pixels with an overlay canvas over it, one canvas unit to the pixel.
class WidgetTest : public RuntimeTest {
protected:
    WidgetTest() {
        Shared<Window>().Resize(200, 200);
        canvas = &Object::Create("Canvas").AddComponent<Canvas>();
    }

    /// A widget under `parent` (by default the canvas) with the given anchors, pivot, position and size.
    static RectTransform& AddWidget(std::string name, Handle<Object> parent, Vec2 anchorMin = Vec2(0.5f),
                                    Vec2 anchorMax = Vec2(0.5f), Vec2 size = Vec2(100.0f), Vec2 position = Vec2(0.0f),
                                    Vec2 pivot = Vec2(0.5f)) {
        auto& rect = Object::Create(std::move(name), parent).AddComponent<RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    /// A plain coloured block filling a widget that fills `parent`, or placed by the arguments.
    static Image& AddBlock(std::string name, Handle<Object> parent, const char* color, Vec2 anchorMin = Vec2(0.0f),
                           Vec2 anchorMax = Vec2(1.0f), Vec2 size = Vec2(0.0f), Vec2 position = Vec2(0.0f)) {
        auto& image =
            AddWidget(std::move(name), parent, anchorMin, anchorMax, size, position).Owner().AddComponent<Image>();
        image.color = *Color::Parse(color);
        return image;
    }

    /// A press and a release at one point, a frame each.
    static void Click(Vec2 position) {
        SyntheticInput::PressPointer(position);
        RunFrames();
        SyntheticInput::ReleasePointer(position);
        RunFrames();
    }

    /// Presses at `from`, moves to `to` in a few steps, and lets go there.
    static void Drag(Vec2 from, Vec2 to, int steps = 4) {
        SyntheticInput::PressPointer(from);
        RunFrames();
        for (int i = 1; i <= steps; ++i) {
            SyntheticInput::MovePointer(glm::mix(from, to, static_cast<float>(i) / steps));
            RunFrames();
        }
        SyntheticInput::ReleasePointer(to);
        RunFrames();
    }

    Handle<Object> Root() const { return canvas->Owner(); }

    Canvas* canvas;
};

}  // namespace quillora::test
