#pragma once

#include <string>
#include <vector>

#include "lobby/menu/dynamic_ui_base.h"

namespace quillora::inline platform {
class Dropdown;
class VideoPlayer;
}  // namespace quillora::inline platform

namespace quillora::app {
struct StandaloneConfigAsset;
}

namespace quillora::lobby {

/// The home screen of the app: the intro movie once a run, then a menu with the drama's music that plays, continues
/// or starts over, opens the shop, and sets the player's name, the window's size, the language, the size of the story's
/// text and the music. Its buttons run the operation of their name.
class IndividualScreen : public DynamicUIBase {
public:
    static constexpr const char* MAIN_MENU_SCREEN = "MainMenu";
    static constexpr const char* TITLE_SCREEN = "Title";
    static constexpr const char* MAIN_MENU_BGM = "MainMenuBGM";
    static constexpr const char* USE_BIG_FONT = "useBigFont";
    /// The window size that the player last picked, in pixels, which every later start opens at.
    static constexpr const char* WINDOW_WIDTH = "windowWidth";
    static constexpr const char* WINDOW_HEIGHT = "windowHeight";

    enum class ShopType { Ruby, Ticket };
    enum class TextSize { Normal, Big };

    static void Describe(ComponentType<IndividualScreen>& type);

    void Init() override;
    void Remap() override;
    void ScreenChange(const std::string& ScreenName) override;

    // Reached by the buttons of the same name.
    void Play();
    void ContinueGame();
    void NewGame();
    void AddRuby() { OnOpenShop(ShopType::Ruby); }
    void AddTicket() { OnOpenShop(ShopType::Ticket); }
    void SaveSettings();
    void SavePlayerName();
    void TextBig() { SetTextSize(true); }
    void TextNormal() { SetTextSize(false); }
    void Back();
    void Exit();

    void OnOpenShop(ShopType type);
    void ResetEpisode(int episodeId);
    void SetPlayerName(const std::string& newName);
    void SetResolution();
    /// Changes to the language chosen in the list, as the story's settings do.
    void SetLanguage();
    void ToggleBgm(bool isOn);
    void PlayBGM();
    void PlayVideo(const std::string& videoPath, Action OnFinish);
    void SetOrientation(bool isPortrait);
    void LoadMenuTemplate();
    void OpenUrl(const std::string& url);

    /// Whether the intro has been seen in this run of the app.
    static bool& introPlayed();
    /// Gives the window the size that the player picked in an earlier run, as long as the display still holds it.
    static void RestoreWindowSize();

    Handle<Object> UICamera;
    Handle<InputField> NickNameInput;
    Handle<VideoPlayer> videoPlayer;
    Action onIntroMovEnds;
    Handle<Dropdown> LangsDropDown;
    Handle<Dropdown> ResolutionsDropDown;
    std::vector<Vec2> ScreenResolutions{{1024, 576}, {1152, 648},  {1280, 720},  {1366, 768},
                                        {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}};

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    static const app::StandaloneConfigAsset& config();
    void InputHandler();
    void SetTextSize(bool big);
    /// Marks the text size button of the size in use as the chosen one.
    void ShowTextSize(bool big);
    /// Offers the window sizes that fit, with the window's own size chosen.
    void FillWindowSizes();
    /// Brings the menu back when its start did not happen.
    void StartFirstEpisode();
    Handle<Text> ContextText() const;
    /// The size of the text size sample: the story's size at that setting in the player's language.
    static float PreviewFontSize(bool big);

    /// What the size list offers, in its order: `ScreenResolutions`, headed by the window's size when it is none of
    /// them.
    std::vector<Vec2> m_offeredSizes;
    /// Whether the player chose a size in the list since it was filled.
    bool m_sizePicked = false;
};

}  // namespace quillora::lobby
