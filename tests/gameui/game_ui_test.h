#pragma once

#include <string>
#include <vector>

#include "engine/command_engine.h"
#include "engine/command_thread.h"
#include "engine/state/expressions.h"
#include "episode/game_manager.h"
#include "gameui/game_ui_manager.h"
#include "gameui/text/game_text_ui.h"
#include "support/controls.h"
#include "support/pixels.h"
#include "support/runtime_test.h"

namespace quillora::test {

/// The older settings list, which no table names.
constexpr const char* GAME_SETTING_LIST = "Prefabs/Game/GameSettingUI";

/// The play of these tests: a save in memory, and the jumps that options make.
class MemoryPlay : public engine::StoryPlay {
public:
    bool HasLoadedSave() const override { return true; }
    engine::Expressions* Variables() override { return &variables; }
    void AppendHistory(int /*commandId*/) override {}
    void SaveGame(int /*commandId*/) override {}
    void EndChapter(bool /*forEpisodeEnd*/) override { ended = true; }
    void JumpToChapter(const std::string& /*episode*/, const std::string& /*chapter*/) override {}
    void JumpCommand(int commandId) override;
    void AutoStop() override;
    std::string PlayerName() const override { return playerName; }
    void PushMetric(const std::string& /*key*/, const std::string& /*value*/) override {}
    bool TakeChoiceMade() override { return false; }

    engine::Expressions variables;
    std::string playerName = "Mio";
    std::vector<int> jumps;
    bool ended = false;
    Handle<engine::CommandThread> thread;
};

/// The app's base scene and the story scene, in a portrait window, with the interface of an episode loaded as the
/// play loads it, and its loading window gone. The play manager holds a save of episode EPISODE in memory, and a
/// script can be played on it with the real interpreter as the play manager's thread.
class GameUiTest : public RuntimeTest {
protected:
    static constexpr std::int32_t DRAMA = 7;
    static constexpr std::int32_t EPISODE = 3;

    GameUiTest();
    /// Loads both scenes and the interface; the constructor does, and a test again after a restart.
    void Open();

    static gameui::GameUIManager& Manager() { return *gameui::GameUIManager::Instance(); }
    static gameui::GameTextUI& TextBox() { return *Manager().GameText; }
    static episode::GameManager& Game() { return *episode::GameManager::Instance(); }

    /// The stage and the engine, the thread on `script`, started and run as the play runs a chapter.
    engine::CommandThread& Play(std::string_view script);
    /// The text box's text as shown, markup included.
    static std::string Shown();
    /// Installs texts for the keys, in a language with that id and code, and makes it the user's.
    static void UseTexts(int languageId, const std::string& iso,
                         const std::vector<std::pair<std::string, std::string>>& texts);
    /// The same with the texts that ship with the sample drama in that language.
    static void UseSampleTexts(int languageId, const std::string& iso);

    std::shared_ptr<MemoryPlay> play = std::make_shared<MemoryPlay>();
    Handle<engine::CommandEngine> engine;
    Handle<engine::CommandThread> thread;
};

}  // namespace quillora::test
