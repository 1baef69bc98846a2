#pragma once

namespace quillora::inline platform {

/// Runs frames at 60 a second, fewer while the window is minimised, until the app is asked to quit or a stop signal
/// comes (CatchStopSignals).
void RunMainLoop();

}  // namespace quillora::inline platform
