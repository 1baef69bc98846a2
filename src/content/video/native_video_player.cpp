/*
 * Chooses the back end for the app and drives one for each player. Loading a file or bytes
 * attaches a back end and adds a scene object whose Updater forwards to Update; that waits for the
 * texture, starts the video if Play was called meanwhile, and runs the completion callback.
 * m_playing holds what the caller asked for and m_ready whether the back end may be told yet, so
 * Play can come before the video is ready. Load begins with Unload, which also completes a load
 * that is still waiting.
 */
#include "content/video/native_video_player.h"

#include "content/storage/file_io_manager.h"
#include "content/storage/file_util.h"
#include "content/video/android_video_player.h"
#include "content/video/fallback_video_player.h"
#include "content/video/temporary_video.h"
#include "content/video/vlc_video_player.h"
#include "platform/core/log.h"
#include "platform/scene/component_type.h"
#include "platform/scene/object.h"

namespace quillora::content {
namespace {

/// The back end that was chosen for the running app.
struct Selection {
    NativeVideoPlayer::Factory create;
    bool staticInitialized = false;
    // Set when neither native back end is available; UseFactory clears it.
    bool automaticFallback = false;
    // Wins over the chosen factory in Create.
    bool forceFallback = false;
    bool supported = false;
};

Selection& StaticInit() {
    Selection& selection = Shared<Selection>();
    if (selection.staticInitialized) {
        return selection;
    }
    selection.staticInitialized = true;
    // The first available back end wins. This call also fills the shared data that the Android
    // constructor copies, so it has to come before create is used.
    if (NativeVideoPlayer_Android::IsAvailable()) {
        selection.create = [] { return std::make_unique<NativeVideoPlayer_Android>(); };
        Log::Info("NativeVideoPlayer: using Android implementation");
    } else if (NativeVideoPlayer_VLC::IsAvailable()) {
        selection.create = [] { return std::make_unique<NativeVideoPlayer_VLC>(); };
        Log::Info("NativeVideoPlayer: using VLC implementation");
    }
    if (!selection.create) {
        selection.automaticFallback = true;
        selection.create = [] { return std::make_unique<NativeVideoPlayer_Fallback>(); };
        Log::Info("NativeVideoPlayer: using Fallback implementation");
    }
    // True here, since the fallback fills any gap; an empty factory given to UseFactory makes it
    // false.
    selection.supported = static_cast<bool>(selection.create);
    return selection;
}

// Case counts: an upper-case prefix is not matched, and such an address is looked up as a file.
bool IsRemote(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

class NativeVideoPlayer::Updater : public Component {
public:
    Handle<NativeVideoPlayer> player;

protected:
    void OnUpdate() override {
        if (player) {
            player->Update();
        }
    }
};

NativeVideoPlayer::~NativeVideoPlayer() {
    // Whoever made the player is going too, so its callback is not called.
    m_onComplete = nullptr;
    Unload();
}

bool NativeVideoPlayer::IsSupported() {
    return StaticInit().supported;
}

bool NativeVideoPlayer::ForceFallback() {
    const Selection& selection = Shared<Selection>();
    return selection.forceFallback || selection.automaticFallback;
}

void NativeVideoPlayer::SetForceFallback(bool force) {
    Shared<Selection>().forceFallback = force;
}

void NativeVideoPlayer::UseFactory(Factory factory) {
    // StaticInit runs first so that a later call does not replace this factory. The automatic
    // fallback is cleared below because Create would otherwise pass the factory over.
    Selection& selection = StaticInit();
    selection.create = std::move(factory);
    selection.automaticFallback = false;
    selection.supported = static_cast<bool>(selection.create);
}

std::unique_ptr<IPlayerImplementation> NativeVideoPlayer::Create() {
    // Before StaticInit has run, the automatic flag is still false, but create then makes the
    // fallback itself if nothing else is available.
    if (ForceFallback()) {
        return std::make_unique<NativeVideoPlayer_Fallback>();
    }
    return StaticInit().create();
}

std::string NativeVideoPlayer::CalcMd5(ByteView bytes) {
    return FileUtil::CalcMd5(bytes);
}

void NativeVideoPlayer::Attach(std::unique_ptr<IPlayerImplementation> implementation) {
    m_implementation = std::move(implementation);
}

void NativeVideoPlayer::StartWaiting(std::function<void()> onComplete) {
    m_ready = false;
    m_onComplete = std::move(onComplete);
    Object& updater = Object::Create("VideoPlayer");
    updater.AddComponent<Updater>().player = this;
    m_updater = updater;
}

void NativeVideoPlayer::Complete() {
    // Taken out of the member before it runs, so it is called once, and a callback that loads
    // again can store a new one.
    if (std::function<void()> onComplete = std::exchange(m_onComplete, nullptr)) {
        onComplete();
    }
}

bool NativeVideoPlayer::Load(const std::string& url, bool loop, std::function<void()> onComplete) {
    Unload();
    if (url.empty() || !IsSupported()) {
        return false;
    }
    if (IsRemote(url)) {
        Attach(Create());
        if (m_implementation->LoadUrl(url, loop)) {
            return true;
        }
        Log::Info("NativeVideoPlayer: LoadUrl is not implemented by {}, using fallback", m_implementation->Name());
        m_implementation.reset();
        return false;
    }
    if (FileIOManager::Exists(url)) {
        Attach(Create());
        // onComplete is moved away only on success; after a refusal it is still whole for the call
        // below.
        if (m_implementation->LoadLocal(url, loop)) {
            StartWaiting(std::move(onComplete));
            return true;
        }
    }
    if (onComplete) {
        onComplete();
    }
    return false;
}

bool NativeVideoPlayer::Load(const std::optional<Bytes>& data, bool loop, std::function<void()> onComplete) {
    Unload();
    if (!data || !IsSupported()) {
        if (onComplete) {
            onComplete();
        }
        return false;
    }
    Attach(StaticInit().create());
    if (m_implementation->LoadData(*data, loop)) {
        StartWaiting(std::move(onComplete));
        return true;
    }
    Log::Info("NativeVideoPlayer: LoadData is not implemented by {}, using fallback", m_implementation->Name());
    Path path;
    try {
        // The bytes go to a file whose path is loaded below, so a back end that takes only files
        // can play them.
        path = TemporaryVideoFile(*data);
    } catch (const std::exception& failure) {
        Log::Warning("NativeVideoPlayer: the video cannot be stored for playing: {}", failure.what());
        m_ready = true;
        if (onComplete) {
            onComplete();
        }
        return false;
    }
    // The answer is whether the file was taken, not merely whether some back end is attached.
    return Load(path.string(), loop, std::move(onComplete));
}

void NativeVideoPlayer::Play() {
    if (m_playing || !m_implementation) {
        return;
    }
    m_playing = true;
    // With Play called right after Load, m_playing is true and m_ready false: nothing starts here,
    // and Update calls the back end's Play later.
    if (m_ready) {
        m_implementation->Play();
    }
}

void NativeVideoPlayer::Pause() {
    if (!m_playing || !m_implementation) {
        return;
    }
    m_playing = false;
    // A pause before the texture is there only withdraws the request, so Update will not start the
    // video.
    if (m_ready) {
        m_implementation->Pause();
    }
}

void NativeVideoPlayer::Stop() {
    if (!m_playing || !m_implementation) {
        return;
    }
    m_playing = false;
    if (m_ready) {
        m_implementation->Stop();
    }
}

void NativeVideoPlayer::Unload() {
    if (!m_implementation) {
        return;
    }
    if (m_playing) {
        m_implementation->Stop();
    }
    m_implementation->Unload();
    m_implementation.reset();
    m_playing = false;
    m_ready = true;
    if (m_updater) {
        m_updater->SetActive(false);
        Destroy(m_updater);
    }
    m_updater = nullptr;
    // Cleared first, since the callback may look at it, or load again.
    m_texture = nullptr;
    Complete();
}

void NativeVideoPlayer::Update() {
    if (!m_implementation) {
        return;
    }
    m_implementation->Update();
    // The back end goes on being updated once it is ready; only the waiting below is over.
    if (m_ready || !m_implementation->IsReady()) {
        return;
    }
    // A null texture leaves m_ready false, so later Updates come through here again, but Complete
    // then has no callback left to run.
    m_texture = m_implementation->GetTexture();
    if (m_texture) {
        m_ready = true;
        if (m_playing) {
            m_implementation->Play();
        }
    }
    // Without a texture the preparation failed: the load completes all the same, and stays waiting.
    Complete();
}

}  // namespace quillora::content
