#include <gmock/gmock.h>

#include "driver/app_driver.h"
#include "platform/device/preferences.h"
#include "platform/device/settings.h"
#include "platform/scene/world.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {
namespace {

using StartJourney = AppTest;

TEST_F(StartJourney, StartsItsOwnServerAndStartsAgainInTheSameProcess) {
    app.RunFrames(3);
    ASSERT_TRUE(FindComponent<ui::GlobalSceneManager>());
    const std::string firstAddress = Shared<Settings>().GetString("api_host");
    EXPECT_THAT(firstAddress, testing::StartsWith("http://127.0.0.1:"));

    app.Restart();
    app.RunFrames(3);
    EXPECT_TRUE(FindComponent<ui::GlobalSceneManager>());
    // Pictures are cached by address, so the server comes back on the port of the last run.
    EXPECT_EQ(Shared<Settings>().GetString("api_host"), firstAddress);
}

}  // namespace
}  // namespace quillora::test
