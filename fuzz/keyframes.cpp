// A keyframe animation file, and the curves that a canvas object samples from it.

#include "canvas/scene/keyframe_animation.h"
#include "fuzz/fuzz_app.h"

namespace {

template <class T>
void Sample(const quillora::canvas::Animation::Curve<T>* curve, int length) {
    // A null curve is skipped, so an animation that yields only some of the four curves still has
    // the others sampled.
    if (curve == nullptr) {
        return;
    }
    // With a length of 10 the times are 0, 1, 5, 10, 11, 17 and -1: both ends, the middle, and
    // points past the end and before the start.
    for (const int time : {0, 1, length / 2, length, length + 1, 2 * (length / 2) + 7, -1}) {
        (void)curve->Get(time);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    fuzz::App();
    fuzz::Reads([&] {
        canvas::Animation animation;
        if (!animation.LoadXML(fuzz::InputText(data, size))) {
            return;
        }
        Sample(animation.GetCurve<Vec2>("pos"), animation.length);
        Sample(animation.GetCurve<float>("rot"), animation.length);
        Sample(animation.GetCurve<float>("scale"), animation.length);
        Sample(animation.GetCurve<float>("alpha"), animation.length);
    });
    return 0;
}
