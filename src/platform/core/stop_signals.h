#pragma once

// How the program answers SIGINT and SIGTERM: it ends as it does when its window is closed, saving what that saves,
// instead of dying on the spot. The signal only sets a flag. The main loop reads it before each frame, and work that
// may take long on the main thread reads it between its steps and gives up, so that the loop soon gets to it.
namespace quillora::inline platform {

/// How long the process may go on after the first stop signal. Past that something holds the main thread, and the
/// process ends without it. Well inside the second that a stop may take, so that a late wake of the watching thread on
/// a busy machine still ends it in time.
inline constexpr int STOP_GRACE_MILLISECONDS = 800;

/// Takes SIGINT and SIGTERM for the whole process from now on. A second one ends the process at once. Call it from
/// `main`, once; it starts a thread that sleeps until a signal comes.
void CatchStopSignals();

/// Whether a stop signal has come. From any thread.
bool StopSignalled();

}  // namespace quillora::inline platform
