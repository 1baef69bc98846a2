#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/script/commands.h"
#include "ui/elements/ksui_kinds.h"

namespace quillora::inline platform {
class Text;
}

namespace quillora::devtools {

/// The developer's overlay over a story: frame time, the running command, the save's build serial, the chapter and
/// the disk size of the chapter's assets. It is shown only while the debug manager wants debug information.
class InGameDebugUI : public ui::KSUIGameComponent {
public:
    static void Describe(ComponentType<InGameDebugUI>& type);

    void Init() override;
    /// Rebuilds the text, and starts measuring the chapter's assets when the save has moved to another chapter.
    void Refresh();
    /// Waits for the story's thread, then measures the assets of the save's chapter.
    Routine CalcAssetsSize();

    /// The commands of the running thread; none without one.
    static const std::vector<std::unique_ptr<engine::Command>>& CMDS();
    /// The running thread's command, or 1 without one.
    static int CCMDID();

    Handle<Text> details;
    float deltaTime = 0.0f;
    int episodeId = 0;
    int chapterId = 0;
    int chapterNum = 0;
    std::int64_t size = 0;

protected:
    void OnUpdate() override;
    /// Once a frame while shown, after the story has moved on.
    void OnLateUpdate() override;

private:
    RoutineHandle m_sizing;
};

}  // namespace quillora::devtools
