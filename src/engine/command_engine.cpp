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
    const std::string name = play ? play->PlayerName() : "";
    return ReplaceAll(ReplaceAll(*text, "[name]", name), "[namae]", name);
}

REGISTER_COMPONENT(CommandEngine, Component);

}  // namespace quillora::engine
