#pragma once

namespace quillora::engine {
class CommandThread;
}

namespace quillora::gameui {

/// The player's commands to the running story, as the interface gives them: advance, automatic play and pause. They
/// act on the script's thread of the moment and do nothing without one.
// TODO(episode): these belong to GameManager (Next, Auto, AutoNormal, AutoStop, Pause); call it once it exists.
struct StoryControl {
    /// Slowest and fastest automatic play: seconds a line waits at least, and seconds a character.
    static constexpr float SLOW_MIN_WAIT = 3.0f;
    static constexpr float FAST_MIN_WAIT = 1.0f;
    static constexpr float SLOW_WAIT_PER_CHAR = 0.05f;
    static constexpr float FAST_WAIT_PER_CHAR = 0.01f;

    /// Null while no story plays.
    static engine::CommandThread* ActiveThread();

    static void Next();
    /// Fast play: a line every few hundredths of a second.
    static void Auto();
    /// Play paced by the length of each line, at the speed of the settings.
    static void AutoNormal();
    /// Tells the interface only when automatic play was on.
    static void AutoStop();
    static bool IsAuto();
    static void Pause();
    /// The automatic speed from 0, the slowest, to 1, as the settings keep it.
    static float GetAutoModeSpeed();
    static void SetAutoSpeed(float speed);
};

}  // namespace quillora::gameui
