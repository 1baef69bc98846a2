/*
 * Adds up real frame time as a phase within one turn, turns the phase into a step number and
 * rotates the owner when that number changes.
 */
#include "ui/widgets/spinner.h"

#include <cmath>

#include "platform/core/clock.h"
#include "platform/scene/component_type.h"

namespace quillora::ui {

void Spinner::Describe(ComponentType<Spinner>& type) {
    type.Field("steps", &Spinner::steps).Field("secondsPerTurn", &Spinner::secondsPerTurn);
}
REGISTER_COMPONENT(Spinner, Component);

void Spinner::OnUpdate() {
    if (steps <= 0 || secondsPerTurn <= 0.0f) {
        return;
    }
    m_elapsed = std::fmod(m_elapsed + Clock::RealDeltaTime(), static_cast<double>(secondsPerTurn));
    // At 8 steps and 1 second, 0.3 s gives 2.4, so step 2 and -90 degrees.
    const int step = static_cast<int>(m_elapsed / secondsPerTurn * steps);
    if (std::exchange(m_shown, step) != step) {
        // Clockwise, as the dots fade.
        Owner().SetLocalEulerAngles(Vec3(0.0f, 0.0f, -360.0f * static_cast<float>(step) / static_cast<float>(steps)));
    }
}

}  // namespace quillora::ui
