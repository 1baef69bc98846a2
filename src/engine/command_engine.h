#pragma once

#include <memory>
#include <string>

#include "engine/story_interface.h"
#include "engine/story_play.h"
#include "platform/scene/component.h"

namespace quillora::engine {

/// The script language versions that this engine plays.
namespace EngineVersion {
inline constexpr int VERSION_1 = 1;
namespace BODY_VERSION {
inline constexpr int BASIC = 1;
inline constexpr int PARTS_SYSTEM = 2;
}  // namespace BODY_VERSION
}  // namespace EngineVersion

/// The host of a story's interpreter thread: the drama's engine version and the ways to the play and to the story's
/// interface, which the application hands over before a chapter starts.
class CommandEngine : public Component {
public:
    /// The manifest's engine version text; a text that is no number gives 0.
    void SetEngineVersionText(std::string text) { m_engineVersionText = std::move(text); }
    int GetEngineVersion() const;

    void SetPlay(std::shared_ptr<StoryPlay> play) { m_play = std::move(play); }
    void SetStoryInterface(std::shared_ptr<StoryInterface> story) { m_story = std::move(story); }
    /// Null while none was handed over.
    StoryPlay* Play() const { return m_play.get(); }
    StoryInterface* Story() const { return m_story.get(); }

    /// Whether the command being offered is replayed before the start id, and is not to be shown or saved.
    bool IsFastForwarding() const { return m_fastForwarding; }
    void SetFastForwarding(bool fastForwarding) { m_fastForwarding = fastForwarding; }

private:
    std::string m_engineVersionText;
    std::shared_ptr<StoryPlay> m_play;
    std::shared_ptr<StoryInterface> m_story;
    bool m_fastForwarding = false;
};

}  // namespace quillora::engine
