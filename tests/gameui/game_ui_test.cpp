/*
 * Builds the scenes that the interface tests run in and plays scripts on them with the real
 * engine. The constructor brings up the interface as far as the start of an episode; Play then
 * creates the engine on its first call and a new thread for each script. MemoryPlay stands between
 * the two: the engine reports to it, and it passes jumps and stops on to the current thread.
 */
#include "gameui/game_ui_test.h"

#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "engine/modules/background_module.h"
#include "engine/modules/camera_module.h"
#include "engine/modules/canvas_module.h"
#include "engine/modules/character_module.h"
#include "engine/modules/small_modules.h"
#include "engine/modules/sound_module.h"
#include "engine/modules/ui_module.h"
#include "engine/state/scene_state.h"
#include "gameui/screens/loading_ui.h"
#include "platform/codec/msg_pack.h"
#include "platform/device/window.h"
#include "platform/scene/world.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {

// The jump is recorded even without a thread, so tests can count the choices made independently of
// what the script does next.
void MemoryPlay::JumpCommand(int commandId) {
    jumps.push_back(commandId);
    if (thread) {
        thread->Jump(commandId);
    }
}

void MemoryPlay::AutoStop() {
    if (thread) {
        thread->StopAuto();
    }
}

GameUiTest::GameUiTest() {
    // The portrait size is set before the scenes load, so they are laid out for it from the start.
    Shared<Window>().Resize(360, 640);
    EXPECT_TRUE(Shared<World>().LoadScene(ui::BASE_SCENE));
    RunFrames();
    ui::GlobalSceneManager::LoadGameScene();
    // Manager() dereferences the instance, so nothing below may run until the story scene has
    // created it.
    EXPECT_TRUE(RunUntil([] { return gameui::GameUIManager::Instance() != nullptr; }));
    RunFrames(2);
    // As the play starts an episode.
    Manager().Activate(true);
    Manager().Clear();
    Manager().LoadComponents();
    if (Manager().Loading) {
        Manager().Loading->Hide();
    }
    RunFrames(2);
}

engine::CommandThread& GameUiTest::Play(std::string_view script) {
    // The engine is kept for later calls. It is connected to the interface and given a few frames
    // before any chapter is created under it.
    if (!engine) {
        // The story scene carries the scene state and its modules; the engine goes under the play root.
        const Handle<Object> wrap = FindObject("Wrap");
        Object& stage = wrap ? Object::Create("engine", *wrap) : Object::Create("engine");
        engine = stage.AddComponent<engine::CommandEngine>();
        engine->SetPlay(play);
        Manager().ConnectEngine(*engine);
        RunFrames();
    }
    Object& chapter = Object::Create("chapter", engine->Owner());
    thread = chapter.AddComponent<engine::CommandThread>();
    // The play learns of the thread before the script runs, so a jump made by an option reaches
    // this thread and not an earlier one.
    play->thread = thread;
    thread->Init(engine, script, 1);
    thread->Load(1);
    EXPECT_TRUE(RunUntil([&] { return !thread || thread->IsReadyToPlay(); }));
    thread->Run();
    RunFrames();
    return *thread;
}

std::string GameUiTest::Shown() {
    return TextBox().DisplayedText();
}

void GameUiTest::UseTexts(int languageId, const std::string& iso,
                          const std::vector<std::pair<std::string, std::string>>& texts) {
    std::vector<MsgPack> entries;
    for (const auto& [key, text] : texts) {
        entries.push_back(MsgPack::Array({key, text}));
    }
    data::MasterDataManager& master = *data::MasterDataManager::Instance();
    // The language is installed before its texts, and the same id links the language, the texts
    // and the user's choice.
    master.ResponseLanguageList(MsgPack::Array({MsgPack::Map({{"id", languageId}, {"version", "1"}, {"iso", iso}})}));
    master.ResponseI18NList(
        MsgPack::Map({{"language_id", languageId}, {"version", "1"}, {"i18n", MsgPack::Array(std::move(entries))}}));
    data::UserDataManager::Instance()->UserStatus().LanguageId = languageId;
}

}  // namespace quillora::test
