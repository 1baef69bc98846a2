#pragma once

namespace quillora::data {

/// While the player runs for the story editor, the caches and user files are left alone. The app itself never runs
/// in that mode; the editor bridge asks here too.
inline bool IsInEditorMode() {
    return false;
}

}  // namespace quillora::data
