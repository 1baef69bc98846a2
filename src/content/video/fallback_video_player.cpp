/*
 * Plays a file through a VideoPlayer component on an object created for each load. LoadLocal first
 * settles on an ".mp4" source, then replaces the previous object and starts the preparation.
 * WaitForPrepare watches that and reports its end once, which sets texture and ready. Unload
 * silences the watcher and takes the object down.
 */
#include "content/video/fallback_video_player.h"

#include "content/storage/file_io_manager.h"
#include "content/video/temporary_video.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"

namespace quillora::content {

bool NativeVideoPlayer_Fallback::LoadLocal(const std::string& path, bool loop) {
    std::string source = path;
    // Case-sensitive: ".MP4" is copied too.
    if (!path.ends_with(".mp4")) {
        try {
            // The failures in this block return before Unload is reached, so the previous video
            // stays loaded.
            if (!FileIOManager::Exists(path)) {
                return false;
            }
            const Bytes bytes = ReadFile(path);
            if (bytes.empty()) {
                return false;
            }
            source = TemporaryVideoFile(bytes).string();
        } catch (const std::exception& failure) {
            Log::Error("NativeVideoPlayer_Fallback: the video could not be copied: {}", failure.what());
            return false;
        }
    }
    Unload();
    ready = false;
    Object& object = Object::Create("VideoPlayer");
    playerObject = object;
    VideoPlayer& video = object.AddComponent<VideoPlayer>();
    player = video;
    WaitForPrepare& wait = object.AddComponent<WaitForPrepare>();
    // Runs after an error as well, so ready means that the preparation has ended, not that it
    // succeeded.
    wait.onComplete = [this] {
        texture = player ? player->Texture() : nullptr;
        ready = true;
    };
    wait.Watch(player);
    video.playOnEnable = false;
    video.SetUrl(source);
    video.isLooping = loop;
    video.Prepare();
    return true;
}

void NativeVideoPlayer_Fallback::Play() {
    if (player) {
        player->Play();
    }
}

void NativeVideoPlayer_Fallback::Pause() {
    if (player) {
        player->Pause();
    }
}

void NativeVideoPlayer_Fallback::Stop() {
    if (player) {
        player->Pause();
        player->SeekToStart();
    }
}

void NativeVideoPlayer_Fallback::Unload() {
    if (player) {
        player->Stop();
    }
    player = nullptr;
    if (playerObject) {
        if (const Handle<WaitForPrepare> wait = playerObject->GetComponent<WaitForPrepare>()) {
            // The callback captures this back end, so it is cleared before the object goes; a late
            // finish then changes nothing here.
            wait->onComplete = nullptr;
        }
        playerObject->SetActive(false);
        Destroy(playerObject);
    }
    playerObject = nullptr;
    texture = nullptr;
}

void NativeVideoPlayer_Fallback::WaitForPrepare::Watch(Handle<VideoPlayer> player) {
    vp = player;
    if (vp) {
        vp->errorReceived.Connect(*this, [this](const std::string& message) {
            Log::Error("WaitForPrepare {}", message);
            Finish();
        });
    }
}

void NativeVideoPlayer_Fallback::WaitForPrepare::OnUpdate() {
    if (!vp) {
        // Covers a component that was added without a call to Watch.
        Watch(Owner().GetComponent<VideoPlayer>());
    }
    if (vp && vp->IsPrepared()) {
        Finish();
    }
}

void NativeVideoPlayer_Fallback::WaitForPrepare::Finish() {
    if (vp) {
        vp->errorReceived.Disconnect(*this);
    }
    // Emptied before the call, so an error and a prepared player together still report once.
    if (std::function<void()> done = std::exchange(onComplete, nullptr)) {
        done();
    }
    SetEnabled(false);
}

}  // namespace quillora::content
