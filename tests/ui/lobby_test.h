#pragma once

#include "platform/device/window.h"
#include "platform/scene/world.h"
#include "platform/widgets/button.h"
#include "platform/widgets/text.h"
#include "support/controls.h"
#include "support/pixels.h"
#include "support/runtime_test.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"

namespace quillora::test {

/// The text of the named label, or "(hidden)" when it is not shown.
inline std::string ShownText(std::string_view name) {
    const Handle<Object> object = FindShownControl(name);
    const Handle<Text> text = object ? object->GetComponent<Text>() : nullptr;
    return text ? text->GetText() : "(hidden)";
}

/// The app's base scene and its lobby, in a portrait window, with a home screen that has one button, "Below", whose
/// presses it counts.
class LobbyTest : public RuntimeTest {
protected:
    LobbyTest() {
        Shared<Window>().Resize(360, 640);
        AddResource("Prefabs/Screens/IndividualScreen.xml", R"(
            <Widget anchorMin="0 0" anchorMax="1 1" sizeDelta="0 0"><KSUIWindow/>
              <Widget name="Below" anchorMin="0.5 1" anchorMax="0.5 1" pivot="0.5 1" anchoredPosition="0 -40"
                      sizeDelta="400 160"><Image sprite="Sprites/UI/white" color="#d8c070"/><Button/></Widget>
            </Widget>)");
        EXPECT_TRUE(Shared<World>().LoadScene(ui::BASE_SCENE));
        RunFrames();
        ui::GlobalSceneManager::LoadMainScene();
        EXPECT_TRUE(RunUntil([] { return FindShownControl("Below") != nullptr; }));
        FindShownControl("Below")->GetComponent<Button>()->onClick.Connect(*ui::UIManager::Instance(),
                                                                           [this] { ++belowPresses; });
        RunFrames(2);
    }

    static ui::UIManager& Lobby() { return *ui::UIManager::Instance(); }

    int belowPresses = 0;
};

}  // namespace quillora::test
