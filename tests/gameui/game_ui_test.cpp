#include "gameui/game_ui_test.h"

#include <filesystem>

#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/game_manager.h"
#include "gameui/screens/loading_ui.h"
#include "platform/codec/json.h"
#include "platform/codec/msg_pack.h"
#include "platform/core/files.h"
#include "platform/device/window.h"
#include "platform/scene/world.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {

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
    Open();
}

void GameUiTest::Open() {
    Shared<Window>().Resize(360, 640);
    EXPECT_TRUE(Shared<World>().LoadScene(ui::BASE_SCENE));
    RunFrames();
    ui::GlobalSceneManager::LoadGameScene();
    EXPECT_TRUE(RunUntil([] { return gameui::GameUIManager::Instance() != nullptr; }));
    RunFrames(2);
    auto save = std::make_shared<episode::UserSaveData>();
    save->DramaId = DRAMA;
    save->EpisodeId = EPISODE;
    save->ChapterId = 1;
    save->SaveSlot = 1;
    save->CommandId = 1;
    save->EnableHistoryLog();
    Game().LoadedSaveData = save;
    Game().LoadedDramaSaveData = std::make_shared<episode::UserDramaSaveData>();
    Game().LoadedDramaSaveData->NickName = play->playerName;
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
    episode::GameManager& game = Game();
    if (!engine) {
        // The story scene carries the scene state and its modules; the engine goes under the play root, where the
        // play manager takes it.
        Object& stage = Object::Create("engine", game.Wrap());
        engine = stage.AddComponent<engine::CommandEngine>();
        game.LoadComponents();
        engine->SetPlay(play);
        Manager().ConnectEngine(*engine);
        RunFrames();
    }
    EXPECT_TRUE(game.StartGameV1(std::string(script), "chapter"));
    thread = game.ActiveThread();
    play->thread = thread;
    // The play fades the stage in before it runs the thread.
    EXPECT_TRUE(RunUntil([&] {
        using Status = engine::CommandThread::Status;
        return !thread || (thread->GetStatus() != Status::INITIALIZING && thread->GetStatus() != Status::READY_TO_PLAY);
    }));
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
    master.ResponseLanguageList(MsgPack::Array({MsgPack::Map({{"id", languageId}, {"version", "1"}, {"iso", iso}})}));
    master.ResponseI18NList(
        MsgPack::Map({{"language_id", languageId}, {"version", "1"}, {"i18n", MsgPack::Array(std::move(entries))}}));
    data::UserDataManager::Instance()->UserStatus().LanguageId = languageId;
}

void GameUiTest::UseSampleTexts(int languageId, const std::string& iso) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& file : std::filesystem::directory_iterator(ProgramFolder() / "sample" / "texts" / iso)) {
        const Json catalogue = Json::Parse(ReadTextFile(file.path()));
        for (const auto& [key, text] : catalogue.AsMap()) {
            texts.emplace_back(key, text.AsString());
        }
    }
    UseTexts(languageId, iso, texts);
}

}  // namespace quillora::test
