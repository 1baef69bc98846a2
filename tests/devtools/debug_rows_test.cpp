/*
 * Builds the rows and the windows of the developer tools in a runtime that has only the base scene
 * loaded. One test follows a toggle row from its making, through its changes and taps, to its
 * removal; the other loads the templates by path and checks that the parts their components rely
 * on were found. Both hang what they make under one content object. Frames are run where a row has
 * to catch up: after it is made, before its title is read, and after clearing, before its handle
 * is asked.
 */
#include "devtools/debug/debug_rows.h"

#include <functional>

#include <gtest/gtest.h>

#include "devtools/debug/debug_dialogs.h"
#include "devtools/debug/in_game_debug_ui.h"
#include "devtools/debug/in_game_settings_debug_ui.h"
#include "lobby/settings/setting_item.h"
#include "platform/scene/world.h"
#include "platform/widgets/layout_group.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "support/runtime_test.h"
#include "ui/elements/ksui_kinds.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_manager.h"

namespace quillora::test {
namespace {

class DebugRowList : public RuntimeTest {
protected:
    DebugRowList() {
        // The base scene must be there before a test adds rows or templates. The check is an
        // EXPECT because an ASSERT cannot be used in a constructor.
        EXPECT_TRUE(Shared<World>().LoadScene(ui::BASE_SCENE));
        RunFrames(1);
    }

    // As a member it is made before the constructor's body runs, and so before the base scene is
    // loaded.
    Object& content = Object::Create("Content");
    // Keeps the objects it has made, while the parent is handed over with each call.
    devtools::DebugRows rows;
};

TEST_F(DebugRowList, AToggleRowStartsSilentlyThenTellsEveryChangeAndEveryTap) {
    std::vector<bool> heard;
    // The callback writes down each state it is told, so the list shows both how often it was
    // called and with what.
    const Handle<Object> row =
        rows.AddSettingItemToggle(content, "SHOW DEBUG INFO", true, [&](bool on) { heard.push_back(on); });
    ASSERT_TRUE(row);
    const Handle<Toggle> toggle = row->GetComponentInChildren<Toggle>();
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(heard.empty()) << "setting the first state tells no one";

    // The title and the tap were filled in after the row was made, and it reads them a frame later.
    RunFrames(2);
    const Handle<lobby::SettingItem> item = row->GetComponent<lobby::SettingItem>();
    EXPECT_EQ(item->m_Title->GetText(), "SHOW DEBUG INFO");
    // The listener is called within SetIsOn itself, as no frame runs before the check.
    toggle->SetIsOn(false);
    EXPECT_EQ(heard, std::vector<bool>{false});
    // A tap on the toggle also calls the row's own tap, with the state as it is: the same state twice.
    item->onClick();
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));

    // A separator is kept in the list like a row, which makes two objects.
    rows.AddLine(content);
    EXPECT_EQ(rows.Objects().size(), 2u);
    // Clearing also destroys the objects, not just the list of them: the row's handle is false a
    // frame later.
    rows.ClearObjects();
    RunFrames(1);
    EXPECT_FALSE(row);
    EXPECT_TRUE(rows.Objects().empty());
}

TEST_F(DebugRowList, EveryDeveloperTemplateBuildsWithItsParts) {
    // Pairs a template's path with a check of its root object. The check returns false for a
    // missing part, so that the loop can name the path in the failure.
    struct Case {
        const char* path;
        std::function<bool(Object&)> parts;
    };
    const std::vector<Case> cases = {
        {"Prefabs/Game/EngineV1/InGameDebugUI",
         [](Object& root) {
             const Handle<devtools::InGameDebugUI> overlay = root.GetComponent<devtools::InGameDebugUI>();
             return overlay && overlay->details;
         }},
        {"Prefabs/Game/EngineV1/InGameSettingsDebugUI",
         [](Object& root) {
             const Handle<devtools::InGameSettingsDebugUI> menu = root.GetComponent<devtools::InGameSettingsDebugUI>();
             // The fields are read right after loading, with no frame in between, so Remap() is
             // called by hand before they are checked.
             menu->Remap();
             return menu->m_Content && menu->m_BtnClose;
         }},
        {"Prefabs/Modals/ModalDebug",
         [](Object& root) {
             const Handle<devtools::ModalDebug> dialog = root.GetComponent<devtools::ModalDebug>();
             return dialog && dialog->m_Content;
         }},
        {"Prefabs/Modals/ModalCommandList",
         [](Object& root) {
             const Handle<devtools::ModalCommandList> list = root.GetComponent<devtools::ModalCommandList>();
             // The content also needs its vertical layout group, which is asked of the object and
             // not of a field.
             return list && list->m_Content && list->m_Content->GetComponent<VerticalLayoutGroup>();
         }},
        {"Prefabs/Headers/DebugSettingPageHeader",
         [](Object& root) {
             const Handle<devtools::DebugSettingPageHeader> header =
                 root.GetComponent<devtools::DebugSettingPageHeader>();
             // The back button is looked up by its name under the root, so renaming it in the
             // template fails here.
             return header && header->AssetItem && root.Find("BtnBack");
         }},
        {"Prefabs/Screens/SettingsDebugScreen",
         [](Object& root) {
             // The screen is checked through the general window type, and all it must have is its
             // header.
             const Handle<ui::KSUIWindow> screen = root.GetComponent<ui::KSUIWindow>();
             return screen && screen->header;
         }},
    };
    for (const Case& c : cases) {
        const Handle<Object> root = ui::TemplateManager::LoadTemplate(c.path, content);
        // Stops the test at the first template that does not load, since the next line needs the
        // root.
        ASSERT_TRUE(root) << c.path;
        EXPECT_TRUE(c.parts(*root)) << c.path;
    }
    // Errors logged while any of the six templates loaded are gathered here, so a template that
    // has its parts but logs an error still fails the test.
    EXPECT_EQ(log.TakeErrors(), "");
}

}  // namespace
}  // namespace quillora::test
