// The play manager's steering of the running thread: automatic advance, taps, the story log and the screen's turn.

#include <algorithm>

#include "data/i18n/built_in_texts.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "engine/modules/ui_module.h"
#include "engine/script/commands.h"
#include "episode/game_manager.h"
#include "gameui/game_ui_manager.h"
#include "platform/core/text.h"

namespace quillora::episode {
namespace {

// The first of each pair belongs to speed 0, the second to speed 1. SetAutoSpeed interpolates
// between them and GetAutoModeSpeed inverts that, so both have to use the same four numbers.
constexpr float SLOWEST_WAIT = 3.0f;
constexpr float FASTEST_WAIT = 1.0f;
constexpr float SLOWEST_PER_CHAR = 0.05f;
constexpr float FASTEST_PER_CHAR = 0.01f;

// How far `value` has come from `from` towards `to`, held to 0..1. A falling range works too, as
// both differences turn negative: 2 between 3 and 1 gives -1 / -2 = 0.5. The ends must differ, or
// this divides by zero.
float Position(float value, float from, float to) {
    return std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}

// Without a story interface nothing is emitted, so callers need no check of their own.
void Tell(Signal<> gameui::GameUIManager::*event) {
    if (const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance()) {
        ((*story).*event).Emit();
    }
}

}  // namespace

void GameManager::Auto() {
    Tell(&gameui::GameUIManager::OnDramaAccelerate);
    if (m_activeThread) {
        m_activeThread->StartAutoDebug();
    }
}

void GameManager::AutoNormal() {
    Tell(&gameui::GameUIManager::OnDramaAccelerate);
    if (m_activeThread) {
        m_activeThread->StartAuto(AutoModeWaitPerChar, AutoModeWaitMin);
    }
}

void GameManager::AutoStop() {
    if (m_activeThread) {
        m_activeThread->StopAuto();
    }
    Tell(&gameui::GameUIManager::OnDramaAccelerateStops);
}

bool GameManager::isOnAuto() const {
    return m_activeThread && m_activeThread->GetAutoMode() != engine::CommandThread::AutoMode::AUTO_DISABLED;
}

void GameManager::SetAutoSpeed(float percent) {
    // The stored speed is the value given; only the waits are held to the range.
    if (const Handle<data::UserDataManager> user = data::UserDataManager::Instance()) {
        user->UserLocal().AutoDialogSpeed = percent;
    }
    // A speed of 0.5 gives waits of 2 and 0.03. A speed of 1.5 is stored as 1.5 but gives the
    // waits of 1.0, which are 1 and 0.01.
    const float t = std::clamp(percent, 0.0f, 1.0f);
    AutoModeWaitMin = SLOWEST_WAIT + (FASTEST_WAIT - SLOWEST_WAIT) * t;
    AutoModeWaitPerChar = SLOWEST_PER_CHAR + (FASTEST_PER_CHAR - SLOWEST_PER_CHAR) * t;
}

// Worked out from the waits in use, not from the stored speed, so it stays within 0..1. The two
// positions are averaged: waits of 2 and 0.01 stand at 0.5 and 1, which gives 0.75.
float GameManager::GetAutoModeSpeed() const {
    return (Position(AutoModeWaitMin, SLOWEST_WAIT, FASTEST_WAIT) +
            Position(AutoModeWaitPerChar, SLOWEST_PER_CHAR, FASTEST_PER_CHAR)) *
           0.5f;
}

void GameManager::Pause() {
    if (m_activeThread) {
        m_activeThread->Pause();
    }
}

void GameManager::Next() {
    if (m_activeThread) {
        // A tap ends automatic advance without telling the interface.
        m_activeThread->StopAuto();
        m_activeThread->Next();
    }
}

void GameManager::JumpCommand(int commandId) {
    if (m_activeThread) {
        m_activeThread->Jump(commandId);
    }
}

std::optional<std::string> GameManager::ReplacePlayerName(const std::optional<std::string>& text,
                                                          const std::string& playerName) {
    if (!text) {
        return std::nullopt;
    }
    // Both spellings are first made one, then replaced by the name. The name goes in last, so a
    // player called "[name]" keeps that text, as the pass that looks for it is already over.
    return ReplaceAll(ReplaceAll(*text, "[name]", "[namae]"), "[namae]", playerName);
}

std::optional<std::vector<std::string>> GameManager::GetHistoryLog() const {
    // Null means that no log can be given; a play whose history is still empty gets an empty list
    // instead.
    if (!LoadedSaveData || !LoadedSaveData->HistoryTextIDs || !m_activeThread) {
        return std::nullopt;
    }
    const std::string name = PlayerName();
    // Speakers go by the names that their name plates showed.
    const Handle<engine::UIModule> stage = engine::UIModule::Instance();
    std::vector<std::string> lines;
    for (const std::int32_t id : *LoadedSaveData->HistoryTextIDs) {
        // The cast gives null both for a missing command and for one that is no line of dialogue.
        // Such ids are skipped, so the log may be shorter than the history.
        const auto* line = dynamic_cast<const engine::ContentCommand*>(m_activeThread->GetCommand(id));
        if (!line) {
            continue;
        }
        // The nickname is looked up by the name as the script writes it; the player's name is
        // filled in only afterwards.
        const std::string speaker = stage ? stage->SpeakerNickname(line->NickName) : line->NickName;
        lines.push_back(StoryLogLine(*ReplacePlayerName(speaker, name), *ReplacePlayerName(line->Text, name)));
    }
    return lines;
}

std::string GameManager::StoryLogLine(const std::string& speaker, const std::string& text) {
    if (speaker.empty()) {
        return text;
    }
    return Substitute(data::MasterDataManager::I18N(data::BuiltInTexts::STORY_LOG_LINE), speaker, text);
}

// A device that lies flat or is unknown does not tell how the screen is turned, so the window's
// shape decides: 1080 by 1920 is portrait, while a square counts as landscape.
Orientation GameManager::ResolveOrientation(Orientation device, int width, int height) {
    switch (device) {
        case Orientation::Unknown:
        case Orientation::FaceUp:
        case Orientation::FaceDown:
            return width < height ? Orientation::Portrait : Orientation::LandscapeLeft;
        default:
            return device;
    }
}

Orientation GameManager::getOrientation() const {
    const Window& window = Shared<Window>();
    return ResolveOrientation(window.DeviceOrientation(), window.Width(), window.Height());
}

bool GameManager::IsPortrait() const {
    const Orientation orientation = getOrientation();
    return orientation == Orientation::Portrait || orientation == Orientation::PortraitUpsideDown;
}

void GameManager::FixPortrait() {
    Window& window = Shared<Window>();
    window.LockOrientation(Orientation::Portrait);
    window.autoRotation = {
        .portrait = true, .portraitUpsideDown = true, .landscapeLeft = false, .landscapeRight = false};
}

// PrepareAndLaunch also comes here for a square resolution, as only a width below the height is
// taken for portrait.
void GameManager::FixLandScape() {
    Window& window = Shared<Window>();
    window.LockOrientation(Orientation::LandscapeLeft);
    window.autoRotation = {
        .portrait = false, .portraitUpsideDown = false, .landscapeLeft = true, .landscapeRight = true};
}

}  // namespace quillora::episode
