#include "devtools/debug/debug_rows.h"

#include <gtest/gtest.h>

#include "lobby/settings/setting_item.h"
#include "platform/scene/world.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "support/runtime_test.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::test {
namespace {

class DebugRowList : public RuntimeTest {
protected:
    DebugRowList() {
        EXPECT_TRUE(Shared<World>().LoadScene(ui::BASE_SCENE));
        RunFrames(1);
    }

    Object& content = Object::Create("Content");
    devtools::DebugRows rows;
};

TEST_F(DebugRowList, AToggleRowStartsSilentlyThenTellsEveryChangeAndEveryTap) {
    std::vector<bool> heard;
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
    toggle->SetIsOn(false);
    EXPECT_EQ(heard, std::vector<bool>{false});
    // A tap on the toggle also calls the row's own tap, with the state as it is: the same state twice.
    item->onClick();
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));

    rows.AddLine(content);
    EXPECT_EQ(rows.Objects().size(), 2u);
    rows.ClearObjects();
    RunFrames(1);
    EXPECT_FALSE(row);
    EXPECT_TRUE(rows.Objects().empty());
}

}  // namespace
}  // namespace quillora::test
