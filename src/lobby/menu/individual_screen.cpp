#include "lobby/menu/individual_screen.h"

#include <fmt/format.h>

#include "api/api_manager.h"
#include "app/app_manager.h"
#include "app/device_util.h"
#include "app/standalone_config_asset.h"
#include "commerce/shop/shop_header.h"
#include "content/audio/audio_manager.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "gameui/text/game_text_ui.h"
#include "platform/core/error.h"
#include "platform/core/runtime.h"
#include "platform/device/input.h"
#include "platform/device/link_opener.h"
#include "platform/device/preferences.h"
#include "platform/device/window.h"
#include "platform/media/sound/audio_clip.h"
#include "platform/media/sound/audio_source.h"
#include "platform/media/video/video_player.h"
#include "platform/render/camera.h"
#include "platform/scene/component_type.h"
#include "platform/scene/resources.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/image.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "ui/dialogs/modal_message.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_manager.h"

namespace quillora::lobby {
namespace {

using data::MasterDataManager;

constexpr const char* TEXT_SIZE_EXAMPLE = "TEXT_SIZE_EXAMPLE";
constexpr const char* EPISODE_DATA_RESET = "EPISODE_DATA_RESET";
constexpr double INTRO_PAUSE_SECONDS = 1.0;

struct IntroState {
    bool played = false;
};

/// Whole numbers print without decimals: "1280 x 720".
std::string SizeText(Vec2 size) {
    return fmt::format("{} x {}", size.x, size.y);
}

data::DramaMasterDataPtr AppDrama() {
    const Handle<MasterDataManager> master = MasterDataManager::Instance();
    return master ? master->GetDramaMasterData(app::DeviceUtil::GetPakcageName()) : nullptr;
}

template <class T>
Handle<T> FirstNamed(Object& root, std::string_view name) {
    for (const Handle<T>& component : root.GetComponentsInChildren<T>(Search::IncludeInactive)) {
        if (component->Owner().Name() == name) {
            return component;
        }
    }
    return {};
}

}  // namespace

void IndividualScreen::Describe(ComponentType<IndividualScreen>& type) {
    type.Method("Play", &IndividualScreen::Play)
        .Method("ContinueGame", &IndividualScreen::ContinueGame)
        .Method("NewGame", &IndividualScreen::NewGame)
        .Method("AddRuby", &IndividualScreen::AddRuby)
        .Method("AddTicket", &IndividualScreen::AddTicket)
        .Method("SaveSettings", &IndividualScreen::SaveSettings)
        .Method("SavePlayerName", &IndividualScreen::SavePlayerName)
        .Method("TextBig", &IndividualScreen::TextBig)
        .Method("TextNormal", &IndividualScreen::TextNormal)
        .Method("Back", &IndividualScreen::Back)
        .Method("Exit", &IndividualScreen::Exit);
}
REGISTER_COMPONENT(IndividualScreen, DynamicUIBase);

bool& IndividualScreen::introPlayed() {
    return Shared<IntroState>().played;
}

const app::StandaloneConfigAsset& IndividualScreen::config() {
    return app::StandaloneConfigAsset::current();
}

void IndividualScreen::OnCreate() {
    Window& window = Shared<Window>();
    // The sizes are written wide; a tall drama is offered the same sizes on end, and two smaller ones first, since on
    // end most of them are taller than a common display.
    if (config().isPortrait) {
        for (Vec2& size : ScreenResolutions) {
            size = {size.y, size.x};
        }
        ScreenResolutions.insert(ScreenResolutions.begin(), {{450, 800}, {540, 960}});
    }
    const glm::ivec2 maxSize = window.DisplaySize();
    std::erase_if(ScreenResolutions, [&](Vec2 size) { return size.x > maxSize.x || size.y > maxSize.y; });
    // A window too large for the display takes the largest size that fits, which is the last: the list grows.
    if (window.Width() > maxSize.x || window.Height() > maxSize.y) {
        if (ScreenResolutions.empty()) {
            Log::Warning("No window size fits the display of {} x {}", maxSize.x, maxSize.y);
        } else {
            window.Resize(static_cast<int>(ScreenResolutions.back().x), static_cast<int>(ScreenResolutions.back().y));
        }
    }
    window.SetNeverSleep(true);
}

void IndividualScreen::Init() {
    const bool portrait = config().isPortrait;
    Shared<Window>().LockOrientation(portrait ? Orientation::Portrait : Orientation::LandscapeLeft);
    if (const Handle<Canvas> canvas = Owner().GetComponentInParent<Canvas>(); canvas && canvas->camera) {
        UICamera = canvas->camera->Owner();
        canvas->camera->backgroundColor = Color::Black();
    }
    LoadMenuTemplate();
    if (const Handle<Object> sample = Template ? ShownContainer()->FindByName("TextSizeSetting") : nullptr) {
        if (const Handle<Text> context = FirstNamed<Text>(*sample, "context")) {
            context->SetText(MasterDataManager::I18N(TEXT_SIZE_EXAMPLE));
        }
    }
    const Action finish = Guard([this] {
        introPlayed() = true;
        ScreenChange(MAIN_MENU_SCREEN);
        PlayBGM();
    });
    const std::string intro = app::StandaloneConfigAsset::introMovie;
    // The intro opens the app. A player who comes home from a story has seen the app open and wants the menu.
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    if (introPlayed() || intro.empty() || (game && game->HasPlayed())) {
        finish();
        return;
    }
    PlayVideo(intro, finish);
}

void IndividualScreen::LoadMenuTemplate() {
    Template = ui::TemplateManager::LoadTemplate(ui::ENGINE_V1_COMPONENT::INDIVIDUAL_MAIN_MENU(), Owner());
    Remap();
}

void IndividualScreen::PlayVideo(const std::string& videoPath, Action OnFinish) {
    Log::Info("Play video:{}", videoPath);
    if (!UICamera || !Resources::Find(videoPath, {".mp4", ".webm"})) {
        CallIfSet(OnFinish);
        return;
    }
    VideoPlayer& player = UICamera->AddComponent<VideoPlayer>();
    videoPlayer = player;
    AudioSource& sound = UICamera->GetOrAddComponent<AudioSource>();
    sound.SetOutputGroup("MOVIE");
    player.audioOutput = sound;
    player.targetCamera = UICamera->GetComponent<Camera>();
    if (player.targetCamera) {
        player.targetCamera->nearPictureFit = PictureFit::Vertically;
    }
    player.playOnEnable = true;
    player.SetResource(videoPath);
    if (OnFinish) {
        onIntroMovEnds = Guard([this, OnFinish] {
            if (videoPlayer) {
                if (videoPlayer->targetCamera) {
                    videoPlayer->targetCamera->nearPictureFit = PictureFit::Inside;
                }
                Destroy(*videoPlayer);
            }
            videoPlayer = nullptr;
            // Ending twice, by a key and by the clip's end in one frame, must not open the menu twice.
            onIntroMovEnds = {};
            OnFinish();
        });
        player.loopPointReached.Connect(*this, [this] { CallIfSet(Action(onIntroMovEnds)); });
        // A clip that cannot be decoded still gives way to the menu.
        player.errorReceived.Connect(*this, [this](const std::string& message) {
            Log::Warning("The intro does not play: {}", message);
            CallIfSet(Action(onIntroMovEnds));
        });
    }
    // The lobby stays hidden during the pause and the movie; the movie starts when the camera comes back.
    UICamera->SetActive(false);
    StartTask(Delay(Guard([this] {
                        if (UICamera) {
                            UICamera->SetActive(true);
                        }
                    }),
                    INTRO_PAUSE_SECONDS));
}

void IndividualScreen::OnUpdate() {
    InputHandler();
}

void IndividualScreen::InputHandler() {
    if (videoPlayer && videoPlayer->IsPlaying() && Input::AnyDown()) {
        videoPlayer->Stop();
        CallIfSet(Action(onIntroMovEnds));
    } else if (ActualScreen && ActualScreen->Name() == TITLE_SCREEN && Input::AnyDown()) {
        ScreenChange(MAIN_MENU_SCREEN);
    } else if (Input::KeyDown(Key::H)) {
        std::vector<std::string> languages;
        for (const auto& language : MasterDataManager::Instance()->LanguageList()) {
            languages.push_back(fmt::format("{} {}", language->LanguageId, language->Title.value_or("")));
        }
        Log::Info("{}", fmt::join(languages, ","));
    }
}

void IndividualScreen::ScreenChange(const std::string& ScreenName) {
    DynamicUIBase::ScreenChange(ScreenName);
    // Each visit to the settings starts from the window as it is now, with nothing picked.
    if (ResolutionsDropDown) {
        FillWindowSizes();
    }
    // The counters belong to the menu alone, whether or not the template has a sub-screen of that name.
    if (ScreenName == MAIN_MENU_SCREEN) {
        commerce::ShopHeader::Show(Owner(), true, true, true);
    } else {
        commerce::ShopHeader::Close();
    }
}

void IndividualScreen::Remap() {
    DynamicUIBase::Remap();
    if (!Template) {
        return;
    }
    // Each shape has its own controls of the same names: those of the shape that shows are the ones to fill and read.
    SetOrientation(config().isPortrait);
    Object& shown = *ShownContainer();
    NickNameInput = FirstNamed<InputField>(shown, "InpNickName");
    if (NickNameInput) {
        // Saving the settings stores this text, so it must start as the current name, not as empty: the drama's
        // save holds it once a story has been played, and the player's default before.
        const Handle<episode::GameManager> game = episode::GameManager::Instance();
        NickNameInput->SetValueWithoutNotify(game && game->LoadedDramaSaveData
                                                 ? game->InGameName()
                                                 : data::UserDataManager::Instance()->UserLocal().DefaultName);
    }
    LangsDropDown = FirstNamed<Dropdown>(shown, "CMBLangList");
    if (LangsDropDown) {
        std::vector<std::string> titles;
        int chosen = 0;
        const auto& languages = MasterDataManager::Instance()->LanguageList();
        const std::int32_t current = data::UserDataManager::Instance()->UserStatus().LanguageId;
        for (size_t i = 0; i < languages.size(); ++i) {
            titles.push_back(languages[i]->Title.value_or(""));
            if (languages[i]->LanguageId == current) {
                chosen = static_cast<int>(i);
            }
        }
        LangsDropDown->ClearOptions();
        LangsDropDown->AddOptions(titles);
        LangsDropDown->SetValueWithoutNotify(chosen);
    }
    ResolutionsDropDown = FirstNamed<Dropdown>(shown, "CMBScreenResolutions");
    if (ResolutionsDropDown) {
        FillWindowSizes();
        ResolutionsDropDown->onValueChanged.Connect(*this, [this](int) { m_sizePicked = true; });
    }
    if (const Handle<Toggle> bgm = FirstNamed<Toggle>(shown, "TglBgm")) {
        const Handle<Graphic> background = bgm->targetGraphic;
        const Handle<Graphic> check = bgm->graphic;
        const auto show = [background, check](bool isOn) {
            if (background) {
                background->SetEnabled(!isOn);
            }
            if (check) {
                check->SetEnabled(isOn);
            }
        };
        show(bgm->IsOn());
        bgm->onValueChanged.Connect(*this, [this, show](bool isOn) {
            show(isOn);
            ToggleBgm(isOn);
        });
    }
    const bool big = Shared<Preferences>().GetInt(USE_BIG_FONT) != 0;
    if (const Handle<Text> context = ContextText()) {
        context->fontSize = PreviewFontSize(big);
    }
    ShowTextSize(big);
}

float IndividualScreen::PreviewFontSize(bool big) {
    // The story sets Chinese and Japanese in the Asian font at sizes of its own; the sample shows what the story will.
    const std::vector<std::int32_t> asian = data::Language::NoBestFitLangs();
    return gameui::GameTextUI::FontSizeFor(std::ranges::find(asian, MasterDataManager::UserLanguageId()) != asian.end(),
                                           big);
}

Handle<Text> IndividualScreen::ContextText() const {
    return Template ? FirstNamed<Text>(*ShownContainer(), "context") : nullptr;
}

void IndividualScreen::FillWindowSizes() {
    // A window of another size, such as one the player dragged, heads the list as it is, so that the list shows the
    // truth and saving other settings keeps it.
    const Vec2 current = Shared<Window>().Size();
    m_offeredSizes = ScreenResolutions;
    if (std::ranges::find(m_offeredSizes, current) == m_offeredSizes.end()) {
        m_offeredSizes.insert(m_offeredSizes.begin(), current);
    }
    std::vector<std::string> sizes;
    for (const Vec2 size : m_offeredSizes) {
        sizes.push_back(SizeText(size));
    }
    m_sizePicked = false;
    ResolutionsDropDown->ClearOptions();
    ResolutionsDropDown->AddOptions(sizes);
    ResolutionsDropDown->SetValueWithoutNotify(
        static_cast<int>(std::ranges::find(m_offeredSizes, current) - m_offeredSizes.begin()));
}

void IndividualScreen::SetOrientation(bool isPortrait) {
    Log::Info("SetOrientation:{}", isPortrait);
    if (PortraitCont) {
        PortraitCont->SetActive(isPortrait);
    }
    if (LandscapeCont) {
        LandscapeCont->SetActive(!isPortrait);
    }
}

void IndividualScreen::PlayBGM() {
    const std::string path = app::StandaloneConfigAsset::bgmMenu;
    if (path.empty()) {
        return;
    }
    const AudioClipPtr clip = Resources::Load<AudioClip>(path);
    if (!clip) {
        Log::Warning("There is no menu music at {}", path);
        return;
    }
    content::AudioManager::Play(clip, MAIN_MENU_BGM, content::AudioManager::PlayMode::REPEAT,
                                content::AudioManager::GroupType::BGM);
}

void IndividualScreen::ToggleBgm(bool isOn) {
    if (std::string_view(app::StandaloneConfigAsset::bgmMenu).empty()) {
        return;
    }
    content::AudioManager::SetVolume(MAIN_MENU_BGM, content::AudioManager::GroupType::BGM, isOn ? 1.0f : 0.0f);
}

void IndividualScreen::OnOpenShop(ShopType type) {
    ui::GlobalSceneManager::ShowShop({{"tab", type == ShopType::Ruby ? "ruby" : "ticket"}}, false);
}

void IndividualScreen::Play() {
    ScreenFade(MAIN_MENU_SCREEN, false, Guard([this] { StartFirstEpisode(); }));
}

void IndividualScreen::StartFirstEpisode() {
    const data::DramaMasterDataPtr drama = AppDrama();
    if (!drama || drama->EpisodeList.empty()) {
        Log::Warning("The app's drama has no episode to start");
        ScreenFade(MAIN_MENU_SCREEN, true, {});
        return;
    }
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    if (!game) {
        Log::Error("There is no play to start episode {}", drama->EpisodeList.front()->EpisodeId);
        ScreenFade(MAIN_MENU_SCREEN, true, {});
        return;
    }
    game->RequestGameStart(drama->DramaId, drama->EpisodeList.front()->EpisodeId,
                           episode::GameManager::DEFAULT_SAVE_SLOT);
    // A start that the server refuses tells it in a message and leaves this screen: the menu comes back once the
    // message is answered. A start that goes ahead replaces this scene, and the task with it.
    StartTask([this, game]() -> Routine {
        co_await Until([game] { return !game || game->IsInGame() || FindComponent<ui::ModalMessage>(); });
        if (!game || game->IsInGame()) {
            co_return;
        }
        co_await Until([] { return !FindComponent<ui::ModalMessage>(); });
        ScreenFade(MAIN_MENU_SCREEN, true, {});
    });
}

void IndividualScreen::ContinueGame() {
    app::AppManager::Instance()->StartLastEpisode();
}

void IndividualScreen::NewGame() {
    const data::DramaMasterDataPtr drama = AppDrama();
    if (!drama || drama->EpisodeList.empty()) {
        Log::Warning("The app's drama has no episode to start over");
        return;
    }
    ResetEpisode(drama->EpisodeList.front()->EpisodeId);
}

void IndividualScreen::ResetEpisode(int episodeId) {
    const Action confirmed = Guard([this, episodeId] {
        Log::Info("emd.EpisodeId:{}", episodeId);
        const data::DramaMasterDataPtr drama = AppDrama();
        const std::int32_t slot = episode::GameManager::DEFAULT_SAVE_SLOT;
        const std::shared_ptr<episode::UserSaveData> save =
            drama && episode::SaveFiles::ExistsSaveData(drama->DramaId, episodeId, slot)
                ? episode::SaveFiles::LoadSaveData(drama->DramaId, episodeId, slot)
                : nullptr;
        if (!save) {
            return;
        }
        const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
        api::ApiManager::Instance()->RequestUserStoryReset(*save, Guard([this, loading] {
            ui::HideLoading(loading);
            Play();
        }),
                                                           [loading] { ui::HideLoading(loading); });
    });
    // A cancel that does nothing, so that both buttons show.
    ui::UIManager::Instance()->ShowMessageModal(MasterDataManager::I18N(EPISODE_DATA_RESET), {}, confirmed, [] {});
}

void IndividualScreen::SetPlayerName(const std::string& newName) {
    if (!newName.empty()) {
        data::UserDataManager::Instance()->SetCharacterName(newName);
    } else if (NickNameInput) {
        data::UserDataManager::Instance()->SetCharacterName(NickNameInput->Value());
    }
}

void IndividualScreen::SavePlayerName() {
    SetPlayerName(NickNameInput ? NickNameInput->Value() : std::string());
}

void IndividualScreen::SaveSettings() {
    SavePlayerName();
    // Only a size that the player picked moves the window.
    if (m_sizePicked) {
        SetResolution();
    }
    Back();
    SetLanguage();
}

void IndividualScreen::SetLanguage() {
    if (!LangsDropDown) {
        return;
    }
    const auto& languages = MasterDataManager::Instance()->LanguageList();
    const int index = LangsDropDown->Value();
    // The change itself says nothing when the language stays, and signs in again in the new one otherwise; the
    // player chose it at home, so home is where that sign-in leads.
    if (index >= 0 && index < std::ssize(languages)) {
        ui::GlobalSceneManager::ChangeLanguage(languages[index], [] {
            if (const Handle<app::AppManager> app = app::AppManager::Instance()) {
                app->ReturnHomeAfterSignIn();
            }
            ui::GlobalSceneManager::ReloadLoginScene();
        });
    }
}

void IndividualScreen::SetResolution() {
    if (!ResolutionsDropDown) {
        Log::Warning("There is no list of window sizes");
        return;
    }
    const int index = ResolutionsDropDown->Value();
    if (index < 0 || index >= std::ssize(m_offeredSizes)) {
        Log::Warning("No window size is chosen");
        return;
    }
    m_sizePicked = false;
    const auto width = static_cast<int>(m_offeredSizes[index].x);
    const auto height = static_cast<int>(m_offeredSizes[index].y);
    Shared<Window>().Resize(width, height);
    auto& preferences = Shared<Preferences>();
    preferences.SetInt(WINDOW_WIDTH, width);
    preferences.SetInt(WINDOW_HEIGHT, height);
    preferences.Save();
}

void IndividualScreen::RestoreWindowSize() {
    const auto& preferences = Shared<Preferences>();
    const int width = preferences.GetInt(WINDOW_WIDTH);
    const int height = preferences.GetInt(WINDOW_HEIGHT);
    if (width <= 0 || height <= 0) {
        return;
    }
    // A smaller display than the one it was picked on keeps the size that the window opened at.
    Window& window = Shared<Window>();
    const glm::ivec2 display = window.DisplaySize();
    if (width > display.x || height > display.y) {
        Log::Info("The picked window size {} x {} does not fit the display of {} x {}", width, height, display.x,
                  display.y);
        return;
    }
    window.Resize(width, height);
}

void IndividualScreen::SetTextSize(bool big) {
    Shared<Preferences>().SetInt(USE_BIG_FONT, big ? 1 : 0);
    if (const Handle<Text> context = ContextText()) {
        context->fontSize = PreviewFontSize(big);
    }
    ShowTextSize(big);
}

void IndividualScreen::ShowTextSize(bool big) {
    if (!Template) {
        return;
    }
    Object& shown = *ShownContainer();
    for (const auto& [name, chosen] : {std::pair{"BtnTextNormal", !big}, std::pair{"BtnTextBig", big}}) {
        const Handle<Button> button = FirstNamed<Button>(shown, name);
        if (const Handle<Object> mark = button ? Child(button->Owner(), "Chosen") : nullptr) {
            mark->SetActive(chosen);
        }
    }
}

void IndividualScreen::Back() {
    if (LastScreen && LastScreen != ActualScreen) {
        ScreenChange(LastScreen->Name());
    }
}

void IndividualScreen::Exit() {
    const auto quit = [] { Runtime::Current().Quit(); };
    if (!ActualScreen) {
        quit();
        return;
    }
    const Handle<Object> current = ActualScreen;
    ScreenFade(current->Name(), false, [current, quit] {
        if (current) {
            current->SetActive(false);
        }
        quit();
    });
}

void IndividualScreen::OpenUrl(const std::string& url) {
    Shared<LinkOpener>().Open(url);
}

}  // namespace quillora::lobby
