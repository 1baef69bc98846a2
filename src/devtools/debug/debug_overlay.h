#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devtools/remote/local_server.h"
#include "engine/script/commands.h"

namespace quillora::devtools {

/// What the in-game debug overlay shows: the frame time, the running command, the save's build serial, the chapter
/// and the disk size of the chapter's assets.
struct DebugOverlayInfo {
    /// The smoothed frame time, in seconds; 0 before the first frame.
    float deltaTime = 0.0f;
    /// The running command, 1 without a thread, and the number of commands.
    int commandId = 1;
    int commandCount = 0;
    std::string serial;
    int chapterId = 0;
    int chapterNum = 0;
    std::int64_t size = 0;
};

/// "16.7 ms (60 fps)\ncmd : 3/40\nBUILD : <serial>\nchap : 2/5\nUsed Assets : 12KB". A frame time of 0 shows 0.
std::string DebugOverlayText(const DebugOverlayInfo& info);

/// The smoothed frame time after one more frame of `frameTime` unscaled seconds.
inline float SmoothFrameTime(float deltaTime, float frameTime) {
    return deltaTime + (frameTime - deltaTime) * 0.1f;
}

/// A short label of a command by its exact class.
std::string GetKey(const engine::Command& command);

/// The bytes of the chapter's asset files in the package's cache folder, each looked for under the name that the
/// play stores it by, so that a video counts too. Files not yet downloaded add nothing.
std::int64_t ChapterAssetsSize(const std::string& packageName, const std::vector<LocalServerAsset>& assets);

}  // namespace quillora::devtools
