/*
 * Looks up the running command thread anew for each command and passes the command on. Automatic
 * play also signals the interface manager, and its pace comes from the speed in the user's local
 * data.
 */
#include "gameui/story_control.h"

#include <algorithm>

#include "data/user/user_data_manager.h"
#include "engine/command_thread.h"
#include "gameui/game_ui_manager.h"
#include "platform/scene/world.h"

namespace quillora::gameui {
namespace {

// Takes the signal as a pointer to member, so one helper emits whichever event the caller names;
// without a manager nothing is sent.
void Tell(Signal<> GameUIManager::*event) {
    if (const Handle<GameUIManager> manager = GameUIManager::Instance()) {
        ((*manager).*event).Emit();
    }
}

}  // namespace

// The pointer is bare, so use it at once and do not keep it across frames.
engine::CommandThread* StoryControl::ActiveThread() {
    return FindComponent<engine::CommandThread>().Get();
}

void StoryControl::Next() {
    if (engine::CommandThread* thread = ActiveThread()) {
        thread->Next();
    }
}

void StoryControl::Auto() {
    Tell(&GameUIManager::OnDramaAccelerate);
    if (engine::CommandThread* thread = ActiveThread()) {
        thread->StartAutoDebug();
    }
}

void StoryControl::AutoNormal() {
    Tell(&GameUIManager::OnDramaAccelerate);
    // The speed is stored as given, so it is brought into 0 to 1 here. At 0.5 a character takes
    // 0.05 - 0.04 * 0.5 = 0.03 seconds and a line at least 3 - 2 * 0.5 = 2 seconds.
    const float speed = std::clamp(GetAutoModeSpeed(), 0.0f, 1.0f);
    if (engine::CommandThread* thread = ActiveThread()) {
        thread->StartAuto(SLOW_WAIT_PER_CHAR + (FAST_WAIT_PER_CHAR - SLOW_WAIT_PER_CHAR) * speed,
                          SLOW_MIN_WAIT + (FAST_MIN_WAIT - SLOW_MIN_WAIT) * speed);
    }
}

void StoryControl::AutoStop() {
    if (engine::CommandThread* thread = ActiveThread()) {
        thread->StopAuto();
    }
    Tell(&GameUIManager::OnDramaAccelerateStops);
}

bool StoryControl::IsAuto() {
    const engine::CommandThread* thread = ActiveThread();
    return thread && thread->GetAutoMode() != engine::CommandThread::AutoMode::AUTO_DISABLED;
}

void StoryControl::Pause() {
    if (engine::CommandThread* thread = ActiveThread()) {
        thread->Pause();
    }
}

float StoryControl::GetAutoModeSpeed() {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    // Halfway between slowest and fastest when there is no user data to ask.
    return user ? user->UserLocal().AutoDialogSpeed : 0.5f;
}

void StoryControl::SetAutoSpeed(float speed) {
    if (const Handle<data::UserDataManager> user = data::UserDataManager::Instance()) {
        user->UserLocal().AutoDialogSpeed = speed;
    }
    // Paced play is started again so that the new speed holds at once. Fast play does not use this
    // speed and is left alone.
    if (IsAuto() && ActiveThread()->GetAutoMode() == engine::CommandThread::AutoMode::AUTO_NORMAL) {
        AutoNormal();
    }
}

}  // namespace quillora::gameui
