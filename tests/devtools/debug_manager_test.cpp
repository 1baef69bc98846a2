/*
 * Checks the debug manager and the global debug object in a bare runtime, without signing in or
 * opening a dialog. The manager sits on an object made by the test, and its flags, its two static
 * helpers and its cache routine are called directly. Deleting the cache is a coroutine, so it is
 * started on the manager and frames are run until a local flag tells that it came back.
 */
#include "devtools/debug/debug_manager.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "content/storage/file_io_manager.h"
#include "devtools/debug/global_debug_ui.h"
#include "platform/core/files.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using content::FileIOManager;
using devtools::DebugManager;

class DebugTools : public RuntimeTest {
protected:
    // Gives the manager an object of its own. After Restart() it is called again, so that the
    // flags belong to the new runtime.
    Handle<DebugManager> Make() { return Object::Create("DebugManager").AddComponent<DebugManager>(); }
};

TEST_F(DebugTools, TheOverlayFlagHoldsOnlyInADevelopmentBuild) {
    for (const bool development : {true, false}) {
        // The option is set before Restart(), so that the runtime starts with it.
        options.developmentBuild = development;
        Restart();
        const Handle<DebugManager> manager = Make();
        EXPECT_EQ(DebugManager::IsDebugBuild(), development);
        manager->SetShowDebugInfo(true);
        EXPECT_EQ(manager->ShowDebugInfo(), development);
        // These two stay false after being set to true, in a development build as well as in a
        // release one.
        manager->SetExportCurrentDrama(true);
        manager->SetResourcesOverride(true);
        EXPECT_FALSE(manager->ExportCurrentDrama());
        EXPECT_FALSE(manager->ResourcesOverride());
    }
}

TEST_F(DebugTools, ChecksGrantAmountsAndNamesOverridePaths) {
    // Only a whole text that reads as a positive int passes: "12x" has a rest, zero is refused,
    // and 3000000000 is above 2147483647, the largest 32-bit int.
    const std::vector<std::pair<std::string, bool>> amounts = {
        {"12", true}, {"0", false}, {"-5", false}, {"abc", false}, {"", false}, {"12x", false}, {"3000000000", false}};
    for (const auto& [text, valid] : amounts) {
        EXPECT_EQ(DebugManager::validateInt(text), valid) << text;
    }
    // Without a package its folder is left out of the path, with no empty part between the
    // slashes.
    EXPECT_EQ(DebugManager::getOverridablePath("pkg", "manifest.xml"), "LocalOverload/pkg/manifest.xml");
    EXPECT_EQ(DebugManager::getOverridablePath(std::nullopt, "manifest.xml"), "LocalOverload/manifest.xml");
}

TEST_F(DebugTools, DeletingTheCacheKeepsTheSavesAndFollowsNoLink) {
    const Path cache = FileIOManager::TemporaryCachePath();
    const Path outside = folder.Root() / "elsewhere";
    WriteFile(cache / "assets" / "pkg" / "aa11", "asset");
    WriteFile(outside / "keep.txt", "not the cache's");
    // The link lies in the cache but leads out of it. Deleting must take away the link and leave
    // the file behind it.
    std::filesystem::create_directory_symlink(outside, cache / "link");
    const Path save = FileIOManager::PersistentDataPath() / "save.dat";
    WriteFile(save, "progress");

    const Handle<DebugManager> manager = Make();
    bool done = false;
    manager->StartRoutine([&]() -> Routine {
        co_await manager->DeleteCache();
        done = true;
    });
    // One frame is enough for the folder to go, while the routine itself has not come back yet.
    RunFrames(1);
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_FALSE(done) << "the overlay stays up for half a second";
    ASSERT_TRUE(RunUntil([&] { return done; }, 5.0));
    EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt"));
    EXPECT_TRUE(std::filesystem::exists(save));

    // Without a cache it still runs to its end.
    done = false;
    // The flag was reset first, or the wait below would end at once on the first run's result. The
    // cache is already gone at this point.
    manager->StartRoutine([&]() -> Routine {
        co_await manager->DeleteCache();
        done = true;
    });
    EXPECT_TRUE(RunUntil([&] { return done; }, 5.0));
}

TEST_F(DebugTools, TheGlobalDebugObjectRemovesItselfAtOnce) {
    Object& object = Object::Create("GlobalDebugUI");
    // The handle is taken before the component is added, because it can still be asked after the
    // object is gone, which the plain reference cannot.
    const Handle<Object> made(&object);
    object.AddComponent<devtools::GlobalDebugUI>();
    RunFrames(1);
    EXPECT_FALSE(made);
}

}  // namespace
}  // namespace quillora::test
