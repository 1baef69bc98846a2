#include "engine/command_engine.h"

#include "platform/core/text.h"
#include "platform/scene/component_type.h"

namespace quillora::engine {

int CommandEngine::GetEngineVersion() const {
    return ParseInt(m_engineVersionText).value_or(0);
}

std::optional<std::string> ReplacePlayerName(const StoryPlay* play, const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    // Both markers become one first, so that a name which itself holds a marker goes in unchanged.
    const std::string name = play ? play->PlayerName() : "";
    return ReplaceAll(ReplaceAll(*text, "[name]", "[namae]"), "[namae]", name);
}

REGISTER_COMPONENT(CommandEngine, Component);

}  // namespace quillora::engine
