/*
 * Checks what the app reports about its device and build, how it keeps its account id, and how it
 * opens links to other apps. The simple cases write a value into the shared settings or device
 * information and read the derived answer straight away. The account test makes a write fail, then
 * restarts the runtime to see what reached the file. The link test needs a loaded scene and
 * running frames, because the fallback link opens after a delay.
 */
#include "app/device_util.h"

#include <gmock/gmock.h>

#include "app/app_manager.h"
#include "foundation/screen_util.h"
#include "platform/device/device_info.h"
#include "platform/device/link_opener.h"
#include "platform/device/settings.h"
#include "platform/device/synthetic_input.h"
#include "platform/scene/world.h"
#include "support/runtime_test.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {
namespace {

using namespace app::DeviceUtil;
using testing::ElementsAre;

using Device = RuntimeTest;

TEST_F(Device, TheStoreIsTheFourthPartOfTheBuildsIdentifier) {
    struct Case {
        const char* identifier;
        const char* store;
        bool withoutGoogle;
    };
    for (const Case c :
         {Case{"com.kestrune.lamp.huawei", "huawei", true}, Case{"com.kestrune.lamp", "googleplay", false},
          Case{"com.kestrune.lamp.amazon.x", "amazon", false}}) {
        // The identifier is split at its dots. Three parts leave no fourth, which gives
        // "googleplay"; with five parts the fourth still counts and the last is ignored.
        Shared<Settings>().Set("application_id", c.identifier);
        EXPECT_EQ(GetStoreName(), c.store) << c.identifier;
        EXPECT_EQ(IsGoogleServicesUnsupported(), c.withoutGoogle) << c.identifier;
    }
    EXPECT_EQ(GetOSType(), "2");
    EXPECT_EQ(GetAppType(), "1");
}

TEST_F(Device, AnAccountIdThatCannotBeStoredStaysTheSameAndIsStoredOnceItCan) {
    // A folder where the account file's next version would be written makes that write fail.
    const Path blocker = options.dataFolder / "credentials.json.part";
    // The folder gets a child because a folder that is not empty can't be removed or replaced by a
    // plain file operation.
    std::filesystem::create_directories(blocker / "in-the-way");
    const std::string uuid = GetOrCreateUUID();
    EXPECT_THAT(log.TakeErrors(), testing::HasSubstr("could not be stored"));
    EXPECT_EQ(GetOrCreateUUID(), uuid) << "a new id would be a new account";
    // Drops the errors logged so far, so that the last check sees just those from after the
    // blocker is gone.
    log.TakeErrors();

    // Nothing asks for it again before the app ends, which stores it.
    std::filesystem::remove_all(blocker);
    Restart();
    EXPECT_EQ(GetOrCreateUUID(), uuid) << "it reached the file";
    EXPECT_EQ(log.TakeErrors(), "");
}

TEST_F(Device, TheAndroidVersionIsItsMajorNumberOrZeroOrMinusOneOffAndroid) {
    struct Case {
        const char* system;
        int version;
    };
    // A dotted version is not cut down to its first number: "8.1.0" gives 0, not 8.
    for (const Case c : {Case{"Android OS 10 / API-29 (QKQ1.190910.002)", 10}, Case{"Android OS 8.1.0 / API-27", 0},
                         Case{"Linux 6.1.0 x86_64", -1}}) {
        Shared<DeviceInfo>().operatingSystem = c.system;
        EXPECT_EQ(GetAndroidVersion(), c.version) << c.system;
    }
}

TEST_F(Device, TheSafeAreaKeepsContentBetweenANotchAndABar) {
    using ScreenUtil::SafeAreaOffsets;
    EXPECT_EQ(SafeAreaOffsets({{0, 0}, {360, 640}}, Vec2(360, 640)), std::pair(Vec2(0), Vec2(0)));
    // A bar of 20 at the bottom and a notch of 40 at the top: the top edge moves by half their difference.
    EXPECT_EQ(SafeAreaOffsets({{0, 20}, {360, 600}}, Vec2(360, 640)), std::pair(Vec2(0, 20), Vec2(0, -10)));
}

class OutsideApps : public RuntimeTest {
protected:
    OutsideApps() {
        EXPECT_TRUE(Shared<World>().LoadScene(ui::BASE_SCENE));
        RunFrames();
    }
};

TEST_F(OutsideApps, TheFallbackOpensOnlyWhenTheOtherAppDidNotComeToTheFront) {
    auto& opened = Shared<LinkOpener>();
    OpenAppOrUrl("fb://page/1", "https://example.org/first");
    // This request comes while the first still waits for its fallback, and it is dropped: neither
    // of its links appears in the list below.
    OpenAppOrUrl("fb://page/2", "https://example.org/second");
    RunSeconds(1.2);
    EXPECT_THAT(opened.Opened(), ElementsAre("fb://page/1", "https://example.org/first"));

    OpenAppOrUrl("fb://page/3", "https://example.org/third");
    // Frames run first so that the link is under way before the window goes to the back, which
    // stands for the other app coming to the front.
    RunFrames();
    SyntheticInput::MinimizeWindow();
    RunSeconds(1.2);
    SyntheticInput::RestoreWindow();
    RunFrames(2);
    // The list grows over the whole test. Its first two entries are from the first request, and
    // the third request adds its app link without the fallback, even after the window is back.
    EXPECT_THAT(opened.Opened(), ElementsAre("fb://page/1", "https://example.org/first", "fb://page/3"));
}

}  // namespace
}  // namespace quillora::test
