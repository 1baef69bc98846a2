#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillora::data {

/// The few texts that the app may show before it has the server's catalogue, or that a catalogue may lack: failed
/// connections and downloads, the hint of the title screen that waits for a click, the story log's form of a line,
/// and the words of the simulated store's sheet and ads. English and Japanese.
namespace BuiltInTexts {

/// The hint under the title while it waits for a tap to try the sign-in again.
inline constexpr const char* TAP_TO_RETRY = "TAP_TO_RETRY";

/// An entry of the story log: "{0}" the speaker, "{1}" the line.
inline constexpr const char* STORY_LOG_LINE = "STORY_LOG_LINE";

/// The key's text in the language of that id; in the system's language while none is chosen (0), and in English for
/// a language that the table does not have. Nothing for a key that is not in the table.
std::optional<std::string_view> Find(std::string_view key, std::int32_t languageId);

}  // namespace BuiltInTexts

}  // namespace quillora::data
