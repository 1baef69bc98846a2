/*
 * Runs the app on a headless-style scene world and checks how minimising and restoring the window
 * affects the session, which referrer values are kept, and what start-up sets. The fixture loads
 * the base scene before a test body runs. Tests about the session then enter the lobby, move the
 * stored login time into the past, send window events and look for the login scene. Moving the
 * stored time replaces waiting for an hour to pass.
 */
#include "app/app_manager.h"

#include <gmock/gmock.h>

#include "app/device_util.h"
#include "data/user/user_data_manager.h"
#include "foundation/time_util.h"
#include "platform/device/device_info.h"
#include "platform/device/preferences.h"
#include "platform/device/synthetic_input.h"
#include "platform/device/window.h"
#include "platform/scene/world.h"
#include "support/runtime_test.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {
namespace {

using app::AppManager;
using ui::GlobalSceneManager;
using ui::SceneName;

class AppLifecycle : public RuntimeTest {
protected:
    AppLifecycle() {
        AddResource("Prefabs/Screens/IndividualScreen.xml",
                    R"(<Widget anchorMin="0 0" anchorMax="1 1" sizeDelta="0 0"><KSUIWindow/></Widget>)");
        EXPECT_TRUE(Shared<World>().LoadScene(ui::BASE_SCENE));
        RunFrames();
    }

    static void EnterLobby() {
        GlobalSceneManager::LoadMainScene();
        EXPECT_TRUE(RunUntil([] { return Shared<World>().FindScene(SceneName::MAIN_SCENE) != nullptr; }));
        RunFrames(2);
    }

    static void LastLoginSecondsAgo(double seconds) {
        data::UserDataManager::Instance()->UserLocal().LastLoginAt = TimeUtil::SecondsSinceEpoch() - seconds;
    }

    /// Minimises the window and brings it back, as the player would.
    static void GoAwayAndComeBack() {
        // Frames run between the two events so that the app handles the minimise before the
        // restore arrives.
        SyntheticInput::MinimizeWindow();
        RunFrames(2);
        SyntheticInput::RestoreWindow();
        RunFrames(2);
    }

    /// Whether the login scene is loaded again within a few seconds.
    static bool SignsInAgain() {
        return RunUntil([] { return Shared<World>().FindScene(SceneName::LOGIN_SCENE) != nullptr; }, 2.0);
    }
};

TEST_F(AppLifecycle, ComingBackToTheLobbyAfterAnHourSignsInAgain) {
    EnterLobby();
    // 3500 seconds is below the hour of 3600 and 3601 just above it. Both rounds share one
    // session, so the first must leave the lobby in place for the second to mean anything.
    LastLoginSecondsAgo(3500);
    GoAwayAndComeBack();
    EXPECT_FALSE(SignsInAgain());
    EXPECT_FALSE(AppManager::realPauseStatus());

    LastLoginSecondsAgo(3601);
    GoAwayAndComeBack();
    EXPECT_TRUE(SignsInAgain());
}

TEST_F(AppLifecycle, AResumeWithoutAPauseBeforeItDoesNotSignInAgain) {
    EnterLobby();
    // Two hours is far past the limit, so the missing minimise is the one thing that holds the
    // login back.
    LastLoginSecondsAgo(7200);
    SyntheticInput::RestoreWindow();
    RunFrames(2);
    EXPECT_FALSE(SignsInAgain());
}

TEST_F(AppLifecycle, AReferrerLinkStoresItsValueUnlessItCouldBreakAHeader) {
    AppManager& app = *AppManager::Instance();
    Shared<DeviceInfo>().referrer = "from the device";
    // Neither command counts: the first has the right name without a "referrer" value, the second
    // has the value under another name.
    app.AddCommand("referrer", {{"id", "7"}});
    app.AddCommand("drama", {{"referrer", "not this"}});
    EXPECT_EQ(app::DeviceUtil::GetReferrer(), "from the device");
    // A carriage return and line feed would begin a new line in an HTTP header. The whole value is
    // refused, not shortened to the part before them.
    app.AddCommand("referrer", {{"referrer", "utm_source=friend\r\nX-Evil: 1"}});
    EXPECT_EQ(app::DeviceUtil::GetReferrer(), "from the device");
    app.AddCommand("referrer", {{"referrer", "utm_source=friend"}});
    EXPECT_EQ(app::DeviceUtil::GetReferrer(), "utm_source=friend");
    EXPECT_EQ(Shared<Preferences>().GetString("referrer"), "utm_source=friend");
}

TEST_F(AppLifecycle, StartingKeepsTheScreenAwakeAndAsksForTheRemoteSettings) {
    EXPECT_TRUE(Shared<Window>().NeverSleeps());
    EXPECT_EQ(AppManager::Instance()->appAttributes().udpStore, "GOOGLE");
    EXPECT_TRUE(log.Contains("ReadAppUDPAtrrs readed"));
    // The remote answer arrives some time after start-up, so this waits for its log line, while
    // the checks above hold at once.
    EXPECT_TRUE(RunUntil([&] { return log.Contains("confResponse.status"); }));
}

}  // namespace
}  // namespace quillora::test
