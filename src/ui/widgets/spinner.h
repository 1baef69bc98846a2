#pragma once

#include "platform/scene/object.h"

namespace quillora::ui {

/// Turns its object round in steps, one dot of the loading sign at a time. Real time, since the story may be frozen
/// while something loads; the steps keep the screen from being drawn again every frame.
class Spinner : public Component {
public:
    static void Describe(ComponentType<Spinner>& type);

    int steps = 8;
    float secondsPerTurn = 1.0f;

protected:
    void OnUpdate() override;

private:
    double m_elapsed = 0.0;
    int m_shown = -1;
};

}  // namespace quillora::ui
