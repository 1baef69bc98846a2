/*
 * Starts the app cold, waits for the login scene on top of the base scene, then restarts it to
 * check that the device's two ids stay the same.
 */
#include <gmock/gmock.h>

#include "app/app_manager.h"
#include "app/device_util.h"
#include "driver/app_driver.h"
#include "platform/device/preferences.h"
#include "platform/device/window.h"
#include "platform/scene/world.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {
namespace {

using ColdStart = AppTest;

TEST_F(ColdStart, LoadsTheBaseSceneThenTheLoginSceneAndKeepsTheDevicesIdsAcrossStarts) {
    EXPECT_TRUE(app.RunUntil([] { return Shared<World>().FindScene(ui::SceneName::LOGIN_SCENE) != nullptr; }));
    // The wait ends as soon as the scene can be found; two more frames pass before it is expected
    // to be the active one.
    app.RunFrames(2);
    EXPECT_TRUE(Shared<World>().FindScene(ui::BASE_SCENE));
    EXPECT_EQ(Shared<World>().ActiveScene().Name(), ui::SceneName::LOGIN_SCENE);
    EXPECT_TRUE(app::AppManager::Instance());
    EXPECT_TRUE(Shared<Window>().NeverSleeps());

    const std::string uuid = app::DeviceUtil::GetOrCreateUUID();
    const std::string guid = app::DeviceUtil::GetOrCreateGUID();
    // The whole string must match: 32 lower-case hex digits, without dashes.
    EXPECT_THAT(uuid, testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(uuid, guid);
    EXPECT_FALSE(Shared<Preferences>().HasKey("uuid")) << "the account's name is not kept in the clear";

    // The locals outlive the restart, so the ids read afterwards are compared with those of the
    // first start.
    app.Restart();
    app.RunFrames(2);
    EXPECT_EQ(app::DeviceUtil::GetOrCreateUUID(), uuid);
    EXPECT_EQ(app::DeviceUtil::GetOrCreateGUID(), guid);
}

}  // namespace
}  // namespace quillora::test
