/*
 * Turns the state of a running chapter into text and numbers for a debug display. The functions
 * keep no state and do not call each other: one formats a filled DebugOverlayInfo, one labels a
 * command, and one adds up file sizes on disk.
 */
#include "devtools/debug/debug_overlay.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "content/resources/asset_paths.h"

namespace quillora::devtools {

std::string DebugOverlayText(const DebugOverlayInfo& info) {
    const float milliseconds = info.deltaTime * 1000.0f;
    // The test avoids a division by zero. A frame time of 0.02 reads as 20.0 ms (50 fps).
    const float fps = info.deltaTime > 0.0f ? 1.0f / info.deltaTime : 0.0f;
    // The size is divided as an integer by 1000, not 1024, and the rest is dropped: 12999 bytes
    // show as 12KB, 999 as 0KB.
    return fmt::format("{:.1f} ms ({:.0f} fps)\ncmd : {}/{}\nBUILD : {}\nchap : {}/{}\nUsed Assets : {}KB",
                       milliseconds, fps, info.commandId, info.commandCount, info.serial, info.chapterId,
                       info.chapterNum, info.size / 1000);
}

std::string GetKey(const engine::Command& command) {
    using engine::CommandKind;
    switch (command.Kind()) {
        case CommandKind::CONTENT:
            return "content";
        case CommandKind::CHOICE:
            return "choice";
        case CommandKind::CHOICE_START:
            return "choice start";
        case CommandKind::CHOICE_END:
            return "choice end";
        case CommandKind::CHARACTER: {
            // The cast is unchecked, so only a CharacterCommand may report this kind; FUNC below
            // likewise relies on a FuncCommand.
            const auto& character = static_cast<const engine::CharacterCommand&>(command);
            return "@" + character.Name + "\n" + character.FuncName;
        }
        case CommandKind::FUNC:
            return static_cast<const engine::FuncCommand&>(command).Name;
        case CommandKind::WAIT:
            return "wait";
        default:
            return "quillora::engine::" + std::string(command.ClassName());
    }
}

std::int64_t ChapterAssetsSize(const std::string& packageName, const std::vector<LocalServerAsset>& assets) {
    std::int64_t size = 0;
    for (const LocalServerAsset& asset : assets) {
        const std::optional<Path> file =
            content::PackageAssetPath(packageName, content::StoredAssetName(asset.Path, asset.Hash));
        std::error_code error;
        // Given an error code, a missing file answers false instead of throwing. An asset listed
        // twice counts twice.
        if (file && std::filesystem::is_regular_file(*file, error)) {
            size += static_cast<std::int64_t>(std::filesystem::file_size(*file, error));
        }
    }
    return size;
}

}  // namespace quillora::devtools
