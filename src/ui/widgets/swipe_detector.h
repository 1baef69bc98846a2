#pragma once

#include "foundation/scene_singleton.h"
#include "platform/core/signal.h"

namespace quillora::ui {

/// Turns a drag of the mouse into one of four swipes, along whichever axis it went further, once it has gone past
/// the threshold. With the mouse a swipe is told when the button is let go.
class SwipeDetector : public SceneSingleton<SwipeDetector> {
public:
    static void Describe(ComponentType<SwipeDetector>& type);

    void OnSwipeUp() { onSwipeUp.Emit(); }
    void OnSwipeDown() { onSwipeDown.Emit(); }
    void OnSwipeLeft() { onSwipeLeft.Emit(); }
    void OnSwipeRight() { onSwipeRight.Emit(); }

    /// In screen pixels, y up.
    Vec2 fingerDown{0.0f};
    /// Where the drag began, or where its last swipe was told.
    Vec2 fingerUp{0.0f};
    bool detectSwipeOnlyAfterRelease = false;
    float SWIPE_THRESHOLD = 100.0f;
    /// A second swipe within this many seconds of real time after one is not told, so that a shaky hand gives one.
    float minSecondsBetween = 0.15f;

    Signal<> onSwipeUp;
    Signal<> onSwipeDown;
    Signal<> onSwipeLeft;
    Signal<> onSwipeRight;

protected:
    void OnUpdate() override;

private:
    void checkSwipe();

    double LastSwipe = -1.0e9;
};

}  // namespace quillora::ui
