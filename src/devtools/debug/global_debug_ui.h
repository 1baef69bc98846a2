#pragma once

#include <memory>

#include "data/user/user_records.h"
#include "foundation/scene_singleton.h"
#include "platform/core/task.h"

namespace quillora::devtools {

/// A developer's way to the minigame's server call. Its object removes itself as soon as it is made, so it never
/// stays in a scene.
class GlobalDebugUI : public SceneSingleton<GlobalDebugUI> {
public:
    /// Starts a minigame round on the server and answers its result; nothing after a failure.
    static Task<std::shared_ptr<data::UserMinigameResult>> CallMinigameResult();

protected:
    void OnCreate() override;
};

}  // namespace quillora::devtools
