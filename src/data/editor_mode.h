#pragma once

#include "devtools/editor/editor_interact_manager.h"

namespace quillora::data {

/// While the player runs for the story editor, the caches and user files are left alone. The app itself never runs
/// in that mode.
inline bool IsInEditorMode() {
    return devtools::EditorInteractManager::IsInEditorMode();
}

}  // namespace quillora::data
