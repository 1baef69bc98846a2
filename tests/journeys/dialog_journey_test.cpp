/*
 * Brings the app to its main scene, then opens a message and an input dialog from code and answers
 * both by clicks and typing. Results come back through callbacks that set the test's local
 * variables, so each dialog is closed before its variable is checked.
 */
#include <gmock/gmock.h>

#include "driver/app_driver.h"
#include "foundation/text/string_util.h"
#include "platform/core/files.h"
#include "platform/scene/world.h"
#include "ui/dialogs/modal_input.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {
namespace {

/// The whole app, in its lobby; the lobby's home screen is a plain one here.
class DialogJourney : public testing::Test {
protected:
    // The plain home screen is written before Start, so that it is in place before the app loads
    // anything. The main scene is asked for only once the login scene exists.
    void SetUp() override {
        WriteFile(app.Folder() / "resources/Prefabs/Screens/IndividualScreen.xml",
                  R"(<Widget anchorMin="0 0" anchorMax="1 1" sizeDelta="0 0"><KSUIWindow/></Widget>)");
        app.Start();
        ASSERT_TRUE(app.RunUntil([] { return Shared<World>().FindScene(ui::SceneName::LOGIN_SCENE) != nullptr; }));
        ui::GlobalSceneManager::LoadMainScene();
        ASSERT_TRUE(app.RunUntil([] { return Shared<World>().FindScene(ui::SceneName::MAIN_SCENE) != nullptr; }));
        app.RunFrames(3);
    }

    // Declared before the app, so it is built first and destroyed last and spans the app's whole
    // life.
    LogRecorder log;
    AppDriver app;
};

TEST_F(DialogJourney, AMessageIsReadAndDismissedAndAnAddressIsTypedIn) {
    bool answered = false;
    ui::GlobalSceneManager::ShowMessageModal("The lamp was still warm.", "Welcome back", [&] { answered = true; });
    app.RunSeconds(0.5);
    // A superset match, since other texts may be on screen as well.
    EXPECT_THAT(app.Texts(), testing::IsSupersetOf({"Welcome back", "The lamp was still warm.", "OK"}));
    app.Screenshot("journey_message");
    app.Click("ok");
    app.RunSeconds(0.5);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(app.IsShown("ok"));

    std::string address;
    ui::ModalInput::Show({{"title", "Your e-mail"},
                          {"cbOk", [&](const std::string& text) { address = text; }},
                          {"validateFunc", [](const std::string& text) { return StringUtil::EmailIsValid(text); }}});
    app.RunSeconds(0.5);
    app.Click("m_inputField");
    app.Type("mio@example.org");
    // The typed text shows in the field first; the address is checked only after OK, which hands
    // it to cbOk.
    EXPECT_EQ(app.TextOf("Text"), "mio@example.org");
    app.Click("m_okButton");
    app.RunSeconds(0.5);
    EXPECT_EQ(address, "mio@example.org");
}

}  // namespace
}  // namespace quillora::test
