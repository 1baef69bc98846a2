#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commerce/ads/ad_manager.h"
#include "foundation/scene_singleton.h"
#include "platform/core/task.h"
#include "platform/media/sound/audio_clip.h"

namespace quillora::inline platform {
class Animator;
class Button;
class Material;
class Text;
class Texture;
using MaterialPtr = std::shared_ptr<Material>;
using TexturePtr = std::shared_ptr<Texture>;
}  // namespace quillora::inline platform

namespace quillora::data {
struct UserMinigameResult;
}

namespace quillora::minigame {

class SlotMachineSlider;

/// The three-reel slot machine. A tap on the play button asks the server for a spin's result, sends the reels to icons
/// that show it, plays the win or fail effect, and after a win offers a video that multiplies the prize. The server
/// decides and keeps the points; the machine only shows them.
class SlotMachine : public SceneSingleton<SlotMachine> {
public:
    static void Describe(ComponentType<SlotMachine>& type);

    static constexpr const char* VFX_WIN = "vfxWin";
    static constexpr const char* VFX_FAIL = "vfxFail";
    static constexpr const char* BTN_PLAY = "btnPlay";
    static constexpr const char* TXT_GAINED_POINTS = "txtGainedPoints";
    static constexpr const char* LBL_TAP_TO_PLAY = "lblTapToPlay";
    static constexpr int MIN_ICONS = 4;
    static constexpr double MIN_VIDEO_SECONDS = 5.0;

    enum class ResultType { REMOTE = 0, RANDOM = 1, WIN = 2, LOSE = 3 };

    struct PlayResult {
        bool canPlay = false;
        int adBonus = 0;
        std::string adNetwork;
        int points = 0;
        std::string iconGroupName;
        bool showAdByTries = false;
    };

    Routine Play(ResultType rType);
    /// The type by name in any letter case; a name that is no type asks the server.
    void Play(const std::string& resultType);
    Task<PlayResult> RequestResult(ResultType rType);
    Task<std::shared_ptr<data::UserMinigameResult>> CallMinigameResult();
    Routine SuccessResult(int val);
    Routine FailResult();
    void StartAnimation(int A, int B, int C);
    Routine PlayWinAnimation(TexturePtr icon);
    Routine PlayFailAnimation();
    /// The video bonus offer after a win. `media` is the ad network that shows the video.
    Routine GetAdBonus(commerce::AdManager::MEDIATION media, PlayResult result);
    /// The network that offers the bonus video: the one the server names when its video is ready, else the first
    /// ready one. None when no network has a video.
    static std::optional<commerce::AdManager::MEDIATION> BonusNetwork(const std::string& adNetwork);
    /// Announces the points gained since the label was last set; `cb` runs after its OK, or at once.
    void ShowGetPoint(Action cb);
    /// Claims the video bonus. A failure that the user confirmed in an error dialog is tried again; one that came
    /// without a dialog gives the claim up and announces the points.
    void RequestAdBonus(Action cb);
    Routine PlayVideo();
    TexturePtr getIcon(const std::string& groupName) const;
    /// Fills every reel with all icons, each in its own random order. Answers false, and logs, with too few icons.
    bool LoadIcons();
    void toggleShowRandomPoints(std::optional<bool> isOn = std::nullopt);
    void toggleShowRandomPoints(const std::string& isOn);
    void OnSlotFinish() {}

    bool anyRuning() const;
    bool readyToPlay() const { return _readyToPlay; }
    void readyToPlay(bool value);
    void gainedPoints(int value);
    /// Whether the icons loaded, so that spins may start.
    bool IconsLoaded() const { return m_iconsLoaded; }
    int IndexOf(const TexturePtr& texture) const;

    bool PlayLocally = false;
    bool showRandomPoints = false;
    int curPoints = 0;
    Handle<Animator> vfxWin;
    Handle<Animator> vfxFail;
    Handle<Button> btnPlay;
    MaterialPtr GlowMaterial;
    AudioClipPtr SFX_OnPlay;
    std::vector<TexturePtr> iconsTextures;
    std::vector<Handle<SlotMachineSlider>> sliders;
    Handle<Text> lblTapToPlay;
    Handle<Text> txtGainedPoints;
    std::map<std::string, std::vector<TexturePtr>> iconGroups;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void OnPlayClicked();

    bool _readyToPlay = true;
    bool m_iconsLoaded = false;
    /// A bonus claim in flight; a second one waits for it.
    bool m_claiming = false;
};

/// Hands the events of the machine's effect clips on to the machine, which lies above the effect's object.
class SlotMachineEffect : public Component {
public:
    static void Describe(ComponentType<SlotMachineEffect>& type);

    void toggleShowRandomPoints(const std::string& isOn);
};

}  // namespace quillora::minigame
