/*
 * Records where the pointer went down and where it is now, and on release measures the distance
 * between the two points to emit at most one swipe signal. The time of the last told swipe holds
 * back the next one.
 */
#include "ui/widgets/swipe_detector.h"

#include <cmath>

#include "platform/core/clock.h"
#include "platform/device/input.h"
#include "platform/scene/component_type.h"

namespace quillora::ui {

void SwipeDetector::Describe(ComponentType<SwipeDetector>& type) {
    type.Field("detectSwipeOnlyAfterRelease", &SwipeDetector::detectSwipeOnlyAfterRelease)
        .Field("SWIPE_THRESHOLD", &SwipeDetector::SWIPE_THRESHOLD)
        .Field("minSecondsBetween", &SwipeDetector::minSecondsBetween);
}
REGISTER_COMPONENT(SwipeDetector, Component);

void SwipeDetector::OnUpdate() {
    if (Input::PointerDown()) {
        fingerUp = fingerDown = Input::PointerPosition();
    } else if (Input::PointerHeld() && !detectSwipeOnlyAfterRelease) {
        fingerDown = Input::PointerPosition();
    }
    if (Input::PointerUp()) {
        fingerDown = Input::PointerPosition();
        checkSwipe();
    }
}

void SwipeDetector::checkSwipe() {
    if (Clock::RealTime() - LastSwipe < minSecondsBetween) {
        return;
    }
    const float vertical = std::abs(fingerDown.y - fingerUp.y);
    const float horizontal = std::abs(fingerDown.x - fingerUp.x);
    // A move of (30, -140) is a swipe down: 140 passes the threshold and beats 30. Both
    // comparisons are strict, so an exact diagonal tells nothing.
    if (vertical > SWIPE_THRESHOLD && vertical > horizontal) {
        fingerDown.y > fingerUp.y ? OnSwipeUp() : OnSwipeDown();
    } else if (horizontal > SWIPE_THRESHOLD && horizontal > vertical) {
        fingerDown.x > fingerUp.x ? OnSwipeRight() : OnSwipeLeft();
    } else {
        // Leaves LastSwipe alone, so a drag too short to count does not delay the next.
        return;
    }
    LastSwipe = Clock::RealTime();
    fingerUp = fingerDown;
}

}  // namespace quillora::ui
