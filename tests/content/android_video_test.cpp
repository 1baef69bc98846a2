/*
 * Drives the Android video player against a scripted Java plug-in, a scripted copier library and a
 * render queue that the test empties by hand. The tests provide a ScriptedBridge to the runtime;
 * through it the player reaches ScriptedClass, which makes the ScriptedPlayers, and the copier
 * functions in BLIT. RunFrames advances the player's own side, while RenderFrame runs whatever
 * that side queued, on another thread, so the order of the two calls decides what has happened at
 * each check. Results are read from the calls a ScriptedPlayer noted and from the counts in
 * blitLog.
 */
#include <atomic>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>

#include "content/video/android_video_player.h"
#include "content/video/native_video_player.h"
#include "support/runtime_test.h"

namespace quillora::content {
namespace {

using quillora::test::RunFrames;
using testing::ElementsAre;

/// The copier library's state. Its functions are plain C functions, so they reach it through this one place.
struct BlitLog {
    // Atomic because the copier functions run on the thread that RenderFrame starts, while the
    // test reads the counts on its own thread.
    std::atomic<int> created = 0;
    std::atomic<int> updates = 0;
    std::atomic<int> destroyed = 0;
    std::atomic<int> sourceTexture = 0;
    std::atomic<int> size = 0;
};
BlitLog blitLog;
// Only its address is used, as a handle that is not null.
int blitHandle;
constexpr int DESTINATION_TEXTURE = 42;

// The lambdas capture nothing, which is what lets them convert to plain function pointers. Create
// counts the call first and then yields the handle through the comma operator.
const VideoBlitFunctions BLIT{
    .Create = [] { return ++blitLog.created, static_cast<void*>(&blitHandle); },
    .Initialize =
        [](void*, int width, int height, int source) {
            // Packs both numbers into one, so that a single check covers them: 64 x 48 becomes
            // 64048. This is unambiguous only while the height stays below 1000.
            blitLog.size = width * 1000 + height;
            blitLog.sourceTexture = source;
            return DESTINATION_TEXTURE;
        },
    .Update = [](void*) { ++blitLog.updates; },
    .Destroy = [](void*) { ++blitLog.destroyed; },
    .CreateSrc = [] { return 0; },
};

/// The plug-in's Java player, answering as its script says and noting every call.
class ScriptedPlayer : public JavaObject {
public:
    // Calls may come from the test's thread and from the render thread, so the lock is held for
    // the whole answer: it guards the list of calls as well as the countdowns below.
    JavaValue Call(std::string_view method, std::vector<JavaValue> arguments) override {
        const std::scoped_lock lock(mutex);
        calls.emplace_back(method);
        if (method == "videoWithPath" || method == "videoWithData") {
            // Kept so that a test can check what was passed: the path or the bytes first, then the
            // flag.
            loaded = std::move(arguments);
            return accept;
        }
        if (method == "isReady") {
            // Counts down on each question. Starting from 2, the first call leaves 1 and answers
            // false, the second leaves 0 and answers true, and later calls stay true.
            return --framesUntilReady <= 0;
        }
        if (method == "getVideoWidth") {
            // The first question finds 1, answers -1 for a width not known yet and leaves 0; from
            // then on the answer is 64.
            return unknownSizes-- > 0 ? -1 : 64;
        }
        if (method == "getVideoHeight") {
            return 48;
        }
        if (method == "createGLESTexture") {
            return 7;
        }
        if (method == "updateGLES") {
            return newFrame;
        }
        // Other methods, such as playVideo and releaseVideo, answer nothing, but they have already
        // been noted above.
        return {};
    }
    void Dispose() override { disposed = true; }

    // Returns a copy made under the lock, so the caller can search it while further calls arrive.
    std::vector<std::string> Calls() {
        const std::scoped_lock lock(mutex);
        return calls;
    }

    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<JavaValue> loaded;
    bool accept = true;
    int framesUntilReady = 2;
    int unknownSizes = 1;
    bool newFrame = true;
    std::atomic<bool> disposed = false;
};

class ScriptedClass : public JavaClass {
public:
    JavaValue CallStatic(std::string_view method, std::vector<JavaValue>) override {
        return method == "isAvailable" ? JavaValue(available) : JavaValue();
    }
    std::shared_ptr<JavaObject> New() override {
        // emplace_back returns the new element, so the answer to loading is set before anyone else
        // gets the player. acceptNew is copied here: changing it later affects only players made
        // afterwards.
        players.emplace_back(std::make_shared<ScriptedPlayer>())->accept = acceptNew;
        return players.back();
    }

    bool available = true;
    bool acceptNew = true;
    // Holds on to each player made, so a test can still inspect one after the code under test has
    // released it.
    std::vector<std::shared_ptr<ScriptedPlayer>> players;
};

/// A device with the plug-in. Its render thread runs what was queued when the test says so.
class ScriptedBridge : public AndroidVideoBridge {
public:
    GraphicsApi CurrentGraphicsApi() override { return api; }
    std::shared_ptr<JavaClass> FindClass(std::string_view name) override {
        // Noted before answering, so a test can prove that the class was never asked for.
        classesAsked.emplace_back(name);
        return javaClass;
    }
    // Attaching and detaching cancel out, so a value of 0 after the work is done means that each
    // attach had its detach.
    void AttachCurrentThread() override { ++attached; }
    void DetachCurrentThread() override { --attached; }
    void IssuePluginEvent(std::function<void(int)> event, int eventId) override {
        const std::scoped_lock lock(mutex);
        events.emplace_back(std::move(event), eventId);
    }
    std::optional<VideoBlitFunctions> LoadLibrary(std::string_view name) override {
        return name == NativeVideoPlayer_Android::LibraryName ? std::optional(BLIT) : std::nullopt;
    }

    /// Runs the queued events on a thread of their own; answers how many there were.
    size_t RenderFrame() {
        // The queue is swapped out under the lock and run without it. An event that queues another
        // therefore doesn't deadlock; the new one waits for the next RenderFrame.
        std::vector<std::pair<std::function<void(int)>, int>> queued;
        {
            const std::scoped_lock lock(mutex);
            queued.swap(events);
        }
        // A separate thread shows up code that counts on being called from the main thread. It is
        // joined before returning, so the effects of the events are complete and visible to the
        // checks that follow.
        std::thread([&] {
            for (const auto& [event, id] : queued) {
                event(id);
            }
        }).join();
        return queued.size();
    }

    size_t Queued() {
        const std::scoped_lock lock(mutex);
        return events.size();
    }

    GraphicsApi api = GraphicsApi::OpenGLES3;
    std::shared_ptr<ScriptedClass> javaClass = std::make_shared<ScriptedClass>();
    std::vector<std::string> classesAsked;
    std::atomic<int> attached = 0;

private:
    std::mutex mutex;
    std::vector<std::pair<std::function<void(int)>, int>> events;
};

class AndroidVideo : public quillora::test::RuntimeTest {
protected:
    AndroidVideo() {
        // blitLog is global and outlives each test, so the counts must start again from zero here.
        blitLog.created = blitLog.updates = blitLog.destroyed = 0;
        // The runtime shares this very object, so a test can change the script after it has been
        // provided.
        runtime->Provide<AndroidVideoBridge>(bridge);
    }

    // Players are numbered in the order they were made. at() throws when none with that index
    // exists, rather than reading past the end.
    ScriptedPlayer& JavaPlayer(size_t index = 0) const { return *bridge->javaClass->players.at(index); }

    std::shared_ptr<ScriptedBridge> bridge = std::make_shared<ScriptedBridge>();
};

TEST_F(AndroidVideo, IsUsedOnlyWithOpenGlesAndAWillingPlugIn) {
    bridge->api = AndroidVideoBridge::GraphicsApi::Vulkan;
    EXPECT_FALSE(NativeVideoPlayer_Android::IsAvailable());
    // With Vulkan the answer is settled by the graphics interface alone, before the Java class is
    // looked up.
    EXPECT_TRUE(bridge->classesAsked.empty());

    // Restart loses what was provided, so the bridge has to be given again; the last case below
    // relies on that same loss.
    Restart();
    runtime->Provide<AndroidVideoBridge>(bridge);
    bridge->api = AndroidVideoBridge::GraphicsApi::OpenGLES2;
    bridge->javaClass->available = false;
    EXPECT_FALSE(NativeVideoPlayer_Android::IsAvailable());
    EXPECT_THAT(bridge->classesAsked, ElementsAre(NativeVideoPlayer_Android::JavaClassName));

    Restart();
    EXPECT_FALSE(NativeVideoPlayer_Android::IsAvailable());  // no bridge: the desktop
}

TEST_F(AndroidVideo, CopiesFramesOnTheRenderThreadIntoATexture) {
    ASSERT_TRUE(NativeVideoPlayer::IsSupported());
    NativeVideoPlayer player;
    int completions = 0;
    ASSERT_TRUE(player.Load(Bytes{1, 2, 3}, true, [&] { ++completions; }));
    EXPECT_EQ(JavaPlayer().loaded.at(0), JavaValue(Bytes{1, 2, 3}));
    EXPECT_EQ(JavaPlayer().loaded.at(1), JavaValue(true));
    player.Play();

    RunFrames(2);  // ready on the second frame, when the width is not known yet
    EXPECT_EQ(bridge->Queued(), 0u);
    // The third frame is the first with both a ready video and a known width, so this is where the
    // copier's creation is queued.
    RunFrames(1);
    EXPECT_EQ(bridge->Queued(), 1u);
    EXPECT_TRUE(log.Contains("Called to create Blit"));
    EXPECT_EQ(bridge->RenderFrame(), 1u);
    EXPECT_EQ(blitLog.created, 1);
    EXPECT_EQ(blitLog.size, 64048);
    // 7 is what createGLESTexture answered, so the Java side's texture reached the copier as its
    // source.
    EXPECT_EQ(blitLog.sourceTexture, 7);

    // The copier was made in RenderFrame; the player notices only on its next frame, when it takes
    // the texture, reports completion and starts playing.
    RunFrames(1);
    ASSERT_TRUE(player.Texture());
    EXPECT_EQ(player.Width(), 64);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(player.IsPlaying());
    bridge->RenderFrame();
    EXPECT_EQ(blitLog.updates, 1);
    // Rendering goes on, but updateGLES now answers that there is nothing new, so the copier's
    // update count must stay at 1.
    JavaPlayer().newFrame = false;
    RunFrames(1);
    bridge->RenderFrame();
    EXPECT_EQ(blitLog.updates, 1);
    EXPECT_EQ(bridge->attached, 0);
    const std::vector<std::string> calls = JavaPlayer().Calls();
    EXPECT_EQ(std::ranges::count(calls, "playVideo"), 1);
    // One question was answered with -1 and one with 64; a known width is not asked for again.
    EXPECT_EQ(std::ranges::count(calls, "getVideoWidth"), 2);

    // The copier goes on the render thread, after the index has left the registry.
    player.Unload();
    // Unloading doesn't report completion a second time, and the texture is gone at once, even
    // before the render thread has run.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(player.Texture());
    bridge->RenderFrame();
    EXPECT_EQ(blitLog.destroyed, 1);
    EXPECT_TRUE(JavaPlayer().disposed);
    EXPECT_THAT(JavaPlayer().Calls(), testing::IsSupersetOf({"releaseVideo", "releaseSurface"}));
    EXPECT_EQ(bridge->attached, 0);
}

TEST_F(AndroidVideo, UnloadingBeforeTheCopierQueuesNothing) {
    NativeVideoPlayer_Android first;
    ASSERT_TRUE(first.LoadLocal("/videos/a.mp4", false));
    EXPECT_EQ(JavaPlayer().loaded.at(0), JavaValue(std::string("/videos/a.mp4")));
    EXPECT_EQ(first.PlayerIndex(), 0);
    // A single update leaves the countdown at 1, so the video is not ready and no copier has been
    // asked for. Unload then has nothing to clean up on the render thread.
    first.Update();
    first.Unload();
    EXPECT_EQ(JavaPlayer().Calls().back(), "releaseVideo");
    EXPECT_EQ(bridge->Queued(), 0u);
    EXPECT_EQ(first.PlayerIndex(), -1);

    // Indices are never given twice; a refused video is not registered.
    NativeVideoPlayer_Android second;
    ASSERT_TRUE(second.LoadLocal("/videos/b.mp4", false));
    EXPECT_EQ(second.PlayerIndex(), 1);
    NativeVideoPlayer_Android refused;
    bridge->javaClass->acceptNew = false;
    EXPECT_FALSE(refused.LoadData(Bytes{1}, false));
    EXPECT_EQ(refused.PlayerIndex(), -1);
    bridge->javaClass->acceptNew = true;
    // Loading again in the same player takes a new index. It is 2 and not 3, which shows that the
    // refused video used none up.
    ASSERT_TRUE(second.LoadData(Bytes{1}, false));
    EXPECT_EQ(second.PlayerIndex(), 2);
}

}  // namespace
}  // namespace quillora::content
