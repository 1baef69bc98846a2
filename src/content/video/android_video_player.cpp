/*
 * Plays a video through a Java player, with the GL work run as events on the render thread. A load
 * creates the Java player and registers its State under a fresh index; Update polls until the size
 * is known, posts the event that makes the copier, and from then on posts copy events. The two
 * threads meet in State, through its atomics and its mutex, and the init and copy events look it
 * up by index. IsAvailable has to run before an instance is constructed, because the constructor
 * copies the bridge and the copier functions that it found.
 */
#include "content/video/android_video_player.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace quillora::content {

// A posted removal event can hold this after its back end is gone, so it carries its own bridge
// pointer and copier functions.
struct NativeVideoPlayer_Android::State {
    AndroidVideoBridge* bridge = nullptr;
    VideoBlitFunctions blitFunctions{};

    std::mutex mutex;
    // Guarded by the mutex: the render thread calls the Java players too.
    std::shared_ptr<JavaObject> player;
    // Set by Unload and taken by RenderRemoveInstance, so that the surface is released on the
    // render thread.
    std::shared_ptr<JavaObject> playerRemove;

    std::atomic<int> width = -1;
    std::atomic<int> height = -1;
    std::atomic<void*> blit = nullptr;
    // The copier's destination texture, written on the render thread; Update wraps it once it is
    // positive.
    std::atomic<int> dstTexId = -1;
};

namespace {

using State = NativeVideoPlayer_Android::State;

/// The loaded back ends by player index. The render thread holds it too, so it is shared rather than the app's alone.
struct Players {
    std::mutex mutex;
    std::map<int, std::shared_ptr<State>> players;

    // Returns a shared owner, so a State found here lives through the event even if Unload erases
    // the entry meanwhile.
    std::shared_ptr<State> Find(int index) {
        const std::scoped_lock lock(mutex);
        const auto found = players.find(index);
        return found != players.end() ? found->second : nullptr;
    }
};

struct AndroidVideo {
    bool initialized = false;
    bool available = false;
    AndroidVideoBridge* bridge = nullptr;
    std::shared_ptr<JavaClass> javaClass;
    VideoBlitFunctions blitFunctions{};
    std::shared_ptr<Players> players = std::make_shared<Players>();
    int lastPlayerIdx = 0;
};

// An answer of another type raises the same exception as a failed call, so callers handle both in
// one place. An int of 1 is not taken for true.
bool AsBool(const JavaValue& value) {
    const bool* answer = std::get_if<bool>(&value);
    if (!answer) {
        throw JavaException("the call did not answer a boolean");
    }
    return *answer;
}

int AsInt(const JavaValue& value) {
    const int* answer = std::get_if<int>(&value);
    if (!answer) {
        throw JavaException("the call did not answer an integer");
    }
    return *answer;
}

/// Runs the calls with the render thread attached to the Java VM.
template <class Calls>
void Attached(State& state, Calls calls) {
    // Detached again on both ways out, so a call that throws does not leave the thread attached.
    state.bridge->AttachCurrentThread();
    try {
        calls();
    } catch (...) {
        state.bridge->DetachCurrentThread();
        throw;
    }
    state.bridge->DetachCurrentThread();
}

// The render thread's work, each found by the player's index.

void RenderInitInstance(State& state) {
    if (state.blit) {
        return;
    }
    int source = 0;
    Attached(state, [&] {
        const std::scoped_lock lock(state.mutex);
        try {
            source = state.player ? AsInt(state.player->Call("createGLESTexture")) : 0;
        } catch (const JavaException&) {
            source = 0;
        }
    });
    void* blit = state.blitFunctions.Create();
    state.dstTexId = state.blitFunctions.Initialize(blit, state.width, state.height, source);
    // Stored last, so a non-null blit means that Initialize has returned and dstTexId is set.
    state.blit = blit;
}

void RenderUpdateInstance(State& state) {
    if (!state.blit) {
        return;
    }
    bool updated = false;
    try {
        Attached(state, [&] {
            const std::scoped_lock lock(state.mutex);
            updated = state.player && AsBool(state.player->Call("updateGLES"));
        });
    } catch (const JavaException&) {
        return;  // no copy this frame
    }
    if (updated) {
        state.blitFunctions.Update(state.blit);
    }
}

void RenderRemoveInstance(State& state) {
    std::shared_ptr<JavaObject> removed;
    {
        const std::scoped_lock lock(state.mutex);
        // Taking the pointer out under the lock means that a second removal event finds nothing
        // and stops.
        removed = std::exchange(state.playerRemove, nullptr);
    }
    if (!removed) {
        return;
    }
    // The exchange clears the pointer, so the copier is destroyed once and a later update event
    // returns early.
    if (void* blit = state.blit.exchange(nullptr)) {
        state.blitFunctions.Destroy(blit);
    }
    Attached(state, [&] {
        // Each call has its own catch, so that a failing releaseSurface does not keep the
        // reference from being disposed.
        try {
            removed->Call("releaseSurface");
        } catch (const JavaException&) {
        }
        try {
            removed->Dispose();
        } catch (const JavaException&) {
        }
    });
}

// The lookup happens when the event runs, not when it is queued: once Unload has erased the index,
// a late event does nothing. The captured pointer keeps the registry alive for events still in the
// queue.
std::function<void(int)> RenderEvent(const std::shared_ptr<Players>& players, void (*instance)(State&)) {
    return [players, instance](int index) {
        if (const std::shared_ptr<State> state = players->Find(index)) {
            instance(*state);
        }
    };
}

std::shared_ptr<JavaObject> CreatePlayer() {
    if (!NativeVideoPlayer_Android::IsAvailable()) {
        return nullptr;
    }
    try {
        return Shared<AndroidVideo>().javaClass->New();
    } catch (const JavaException& failure) {
        Log::Error("Unable to create android video: {}", failure.what());
        return nullptr;
    }
}

}  // namespace

bool NativeVideoPlayer_Android::IsAvailable() {
    AndroidVideo& video = Shared<AndroidVideo>();
    if (video.initialized) {
        return video.available;
    }
    // Set before the tests, so that a failure is remembered too and nothing is probed again.
    video.initialized = true;
    video.bridge = Runtime::Current().Find<AndroidVideoBridge>();
    if (!video.bridge) {
        return false;
    }
    const AndroidVideoBridge::GraphicsApi api = video.bridge->CurrentGraphicsApi();
    if (api != AndroidVideoBridge::GraphicsApi::OpenGLES2 && api != AndroidVideoBridge::GraphicsApi::OpenGLES3) {
        return false;
    }
    try {
        video.javaClass = video.bridge->FindClass(JavaClassName);
        const std::optional<VideoBlitFunctions> blit = video.bridge->LoadLibrary(LibraryName);
        if (video.javaClass && blit && AsBool(video.javaClass->CallStatic("isAvailable"))) {
            video.blitFunctions = *blit;
            video.available = true;
        }
    } catch (const JavaException&) {
        video.available = false;
    }
    return video.available;
}

NativeVideoPlayer_Android::NativeVideoPlayer_Android() : m_state(std::make_shared<State>()) {
    const AndroidVideo& video = Shared<AndroidVideo>();
    m_state->bridge = video.bridge;
    m_state->blitFunctions = video.blitFunctions;
}

NativeVideoPlayer_Android::~NativeVideoPlayer_Android() {
    Unload();
}

bool NativeVideoPlayer_Android::LoadLocal(const std::string& path, bool loop) {
    return Load("videoWithPath", path, loop);
}

bool NativeVideoPlayer_Android::LoadData(const Bytes& data, bool loop) {
    return Load("videoWithData", data, loop);
}

bool NativeVideoPlayer_Android::Load(const char* method, JavaValue source, bool loop) {
    Unload();
    const std::shared_ptr<JavaObject> created = CreatePlayer();
    if (!created) {
        return false;
    }
    try {
        if (!AsBool(created->Call(method, {std::move(source), loop}))) {
            return false;
        }
    } catch (const JavaException& failure) {
        created->Dispose();
        Log::Error("unable to load android video {}", failure.what());
        return false;
    }
    {
        const std::scoped_lock lock(m_state->mutex);
        m_state->player = created;
    }
    AndroidVideo& video = Shared<AndroidVideo>();
    // Indexes run 0, 1, 2 across all back ends. The State is registered below before Update can
    // post an event that needs it.
    playerIdx = video.lastPlayerIdx++;
    {
        const std::scoped_lock lock(video.players->mutex);
        video.players->players[playerIdx] = m_state;
    }
    ready = false;
    return true;
}

// Does nothing without a loaded player. A JavaException is not caught here and reaches the caller
// of Play, Pause or Stop.
void NativeVideoPlayer_Android::Call(const char* method) const {
    const std::scoped_lock lock(m_state->mutex);
    if (m_state->player) {
        m_state->player->Call(method);
    }
}

void NativeVideoPlayer_Android::Play() {
    Call("playVideo");
}

void NativeVideoPlayer_Android::Pause() {
    Call("pauseVideo");
}

void NativeVideoPlayer_Android::Stop() {
    Call("stopVideo");
}

void NativeVideoPlayer_Android::Update() {
    std::shared_ptr<JavaObject> player;
    {
        const std::scoped_lock lock(m_state->mutex);
        player = m_state->player;
    }
    if (!player) {
        return;
    }
    const std::shared_ptr<Players>& players = Shared<AndroidVideo>().players;
    try {
        // A failing isReady counts as not ready, and the next Update asks again.
        if (!ready) {
            try {
                ready = AsBool(player->Call("isReady"));
            } catch (const JavaException&) {
            }
            if (!ready) {
                return;
            }
        }
        // Entered until a positive height is known: an answer below zero ends this call, and the
        // next one asks again.
        if (height <= 0) {
            width = AsInt(player->Call("getVideoWidth"));
            if (width < 0) {
                return;
            }
            height = AsInt(player->Call("getVideoHeight"));
            if (height < 0) {
                return;
            }
            // Stored before the event is posted, because RenderInitInstance reads the size from
            // the State.
            m_state->width = width;
            m_state->height = height;
            if (!m_state->blit && width > 0 && height > 0) {
                m_state->bridge->IssuePluginEvent(RenderEvent(players, RenderInitInstance), playerIdx);
                Log::Info("Called to create Blit");
                // The next Update passes over this block, as height is now positive, so the init
                // event is posted once for a load.
                return;
            }
        }
    } catch (const JavaException& failure) {
        Log::Warning("NativeVideoPlayer.Update {}", failure.what());
        return;
    }
    // The name comes from the render thread, so the texture may appear only some Updates later;
    // until then IsReady is false.
    if (!texture && m_state->dstTexId > 0) {
        texture = Texture::External(width, height, TextureFormat::RGBA32, static_cast<unsigned>(m_state->dstTexId));
    }
    m_state->bridge->IssuePluginEvent(RenderEvent(players, RenderUpdateInstance), playerIdx);
}

void NativeVideoPlayer_Android::Unload() {
    std::shared_ptr<JavaObject> player;
    {
        const std::scoped_lock lock(m_state->mutex);
        // Moved from player to playerRemove in one locked step, so the render thread no longer
        // calls it as the current player once releaseVideo runs.
        player = std::exchange(m_state->player, nullptr);
        if (player) {
            m_state->playerRemove = player;
        }
    }
    if (player) {
        try {
            player->Call("releaseVideo");
        } catch (const JavaException& failure) {
            Log::Error("unable to release android video {}", failure.what());
        }
        if (m_state->blit) {
            // The event holds the state itself, since the index leaves the registry before the render thread runs.
            const std::shared_ptr<State> state = m_state;
            m_state->bridge->IssuePluginEvent([state](int) { RenderRemoveInstance(*state); }, playerIdx);
        }
    }
    texture = nullptr;
    // With the entry erased, queued init and copy events find nothing. The index of -1 lets Unload
    // run again without effect, as it does when the destructor follows an explicit call.
    if (playerIdx >= 0) {
        const std::shared_ptr<Players>& players = Shared<AndroidVideo>().players;
        const std::scoped_lock lock(players->mutex);
        players->players.erase(playerIdx);
        playerIdx = -1;
    }
    width = height = -1;
    ready = true;
}

}  // namespace quillora::content
