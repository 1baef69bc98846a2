/*
 * Drives a drop-down through clicks and direct calls, and checks its value, its caption, the list
 * it opens and the changes it reports. The fixture builds it from an XML template and records each
 * reported value, so tests can tell a real change from a repeated choice. The list opens and
 * closes with a fade, which is why tests let time pass before taking pictures or expecting it to
 * be gone. Click positions follow from the template's sizes in a 200 x 200 window with y counted
 * upwards.
 */
#include "platform/widgets/dropdown.h"

#include "platform/scene/template.h"
#include "platform/widgets/button.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "widget_test.h"

namespace quillora::test {
namespace {

/// A drop-down of three languages, 160 x 30, whose top is `top` pixels from the window's top. Its list holds rows of
/// 30, up to three of them, below it.
std::string DropdownTemplate(int top) {
    // The text is a format string with a single placeholder, so a literal brace added to the
    // template would have to be doubled. The offset is negated because y grows upwards: a top of
    // 20 puts the upper edge at 200 - 20 = 180.
    return fmt::format(R"(<Widget anchorMin="0.5 1" anchorMax="0.5 1" pivot="0.5 1" sizeDelta="160 30"
            anchoredPosition="0 {}">
        <Image color="#1B2238"/>
        <Dropdown captionText="Label" captionImage="Flag" template="Template" itemText="ItemLabel" itemImage="ItemFlag"
            options="English, Русский, 日本語"/>
        <Widget name="Flag" anchorMin="1 0.5" anchorMax="1 0.5" sizeDelta="12" anchoredPosition="-14 0"><Image/></Widget>
        <Widget name="Label" anchorMin="0" anchorMax="1" sizeDelta="-16 0">
            <Text fontSize="16" color="#F4ECD8" alignment="MiddleLeft"/>
        </Widget>
        <Widget name="Template" anchorMin="0" anchorMax="1 0" pivot="0.5 1" sizeDelta="0 90">
            <Image color="#262F4D"/>
            <ScrollRect content="Viewport/Content" viewport="Viewport" horizontal="false" movementType="Clamped"/>
            <Widget name="Viewport" anchorMin="0" anchorMax="1" sizeDelta="0">
                <RectMask2D/>
                <Widget name="Content" anchorMin="0 1" anchorMax="1 1" pivot="0.5 1" sizeDelta="0 30">
                    <Widget name="Item" anchorMin="0 1" anchorMax="1 1" pivot="0.5 1" sizeDelta="0 30">
                        <Image color="#262F4D"/><Toggle graphic="Check"/>
                        <Widget name="Check" anchorMin="0 0.5" anchorMax="0 0.5" sizeDelta="8" anchoredPosition="10 0">
                            <Image color="#C0304A"/>
                        </Widget>
                        <Widget name="ItemFlag" anchorMin="1 0.5" anchorMax="1 0.5" sizeDelta="12"
                            anchoredPosition="-14 0"><Image/></Widget>
                        <Widget name="ItemLabel" anchorMin="0" anchorMax="1" sizeDelta="-30 0" anchoredPosition="10 0">
                            <Text fontSize="16" color="#F4ECD8" alignment="MiddleLeft"/>
                        </Widget>
                    </Widget>
                </Widget>
            </Widget>
        </Widget>
    </Widget>)",
                       -top);
}

class DropdownTest : public WidgetTest {
protected:
    // With the default top the drop-down covers x 20..180 and y 150..180, and so (100, 165) is its
    // middle. The listener is connected after the template is built, so the record holds later
    // changes alone.
    Handle<Dropdown> Make(int top = 20) {
        AddResource("Languages.xml", DropdownTemplate(top));
        const Handle<Dropdown> dropdown = Instantiate("Languages", Root())->GetComponent<Dropdown>();
        dropdown->onValueChanged.Connect(*dropdown, [this](int value) { heard.push_back(value); });
        return dropdown;
    }

    static std::string Caption(const Dropdown& dropdown) { return dropdown.captionText->GetText(); }

    // Values reported by onValueChanged, oldest first; empty means that no change was announced.
    std::vector<int> heard;
};

TEST_F(DropdownTest, AClickOpensTheListOverEverythingAndAnOptionClickChoosesIt) {
    // Another canvas, drawn over the first, covers where the list will open.
    auto& cover = Object::Create("Cover").AddComponent<Canvas>();
    // Higher than the root canvas, so a list drawn at the root's own order would be hidden under
    // it.
    cover.sortingOrder = 10;
    AddBlock("Over", cover.Owner(), "#3A7D44", Vec2(0.0f), Vec2(1.0f, 0.5f));
    const Handle<Dropdown> dropdown = Make();
    RunFrames();
    EXPECT_EQ(Caption(*dropdown), "English");
    // The template is kept inactive in the scene and serves as the pattern for the list that
    // opens.
    EXPECT_FALSE(dropdown->listTemplate->Owner().IsActive());

    Click({100, 165});
    ASSERT_TRUE(dropdown->IsExpanded());
    RunSeconds(0.2);
    const Bitmap open = Screenshot("dropdown_open");
    // Rows of 30 from y = 150 down: English, Русский, 日本語; the check mark on the chosen one.
    EXPECT_THAT(open.At(30, 135), IsColor("#C0304A"));
    EXPECT_THAT(open.At(30, 105), IsColor("#262F4D"));
    EXPECT_THAT(open.At(100, 70), IsColor("#262F4D")) << "the list lies over the other canvas";
    // Three rows of 30 end at y = 60, so the cover shows again below them.
    EXPECT_THAT(open.At(100, 40), IsColor("#3A7D44"));

    // The third row covers y 60..90 and holds option 2, counted from zero.
    Click({100, 75});
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(Caption(*dropdown), "日本語");
    EXPECT_EQ(heard, std::vector{2});
    EXPECT_FALSE(dropdown->IsExpanded());
    // The handle is taken while the list is still fading and turns false once the object is
    // destroyed, so the same variable serves for both checks.
    const Handle<Object> list = Root()->FindByName("Dropdown List");
    ASSERT_TRUE(list) << "it fades before it goes";
    RunSeconds(0.3);
    EXPECT_FALSE(list);
    EXPECT_FALSE(Root()->FindByName("Blocker"));

    Click({100, 165});
    RunSeconds(0.2);
    const Bitmap again = Screenshot("dropdown_reopened");
    EXPECT_THAT(again.At(30, 75), IsColor("#C0304A")) << "the check mark follows the value";
    Click({100, 75});
    EXPECT_EQ(heard, std::vector{2}) << "choosing the chosen one again is no change";
}

TEST_F(DropdownTest, AClickOutsideTheListClosesItAndReachesNothingBelow) {
    // Covers y 10..40, below the open list's lower edge at 60, so a click on it counts as outside
    // the list.
    Image& under = AddBlock("Under", Root(), "#3A7D44", Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), {100, 30}, {0, 25});
    int clicks = 0;
    auto& button = under.Owner().AddComponent<Button>();
    button.onClick.Connect(button, [&] { ++clicks; });
    const Handle<Dropdown> dropdown = Make();
    RunFrames();

    Click({100, 165});
    RunSeconds(0.2);
    // This lands on the button, but while the list is open a click outside it is used up by
    // closing the list.
    Click({100, 25});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(heard.empty());
    // No time is allowed to pass in between: the click right after the closing one already reaches
    // the button.
    Click({100, 25});
    EXPECT_EQ(clicks, 1) << "with the list gone, the button is free again";
}

TEST_F(DropdownTest, NearTheBottomTheListOpensAboveAndAShortListShrinks) {
    // A top of 150 puts the drop-down at y 20..50. The template's list, 90 high, would reach down
    // to -70, so there is no room for it below.
    const Handle<Dropdown> dropdown = Make(150);
    dropdown->SetOptions({{"One", nullptr}, {"Two", nullptr}});
    RunFrames();
    Click({100, 35});
    RunSeconds(0.2);
    const Handle<RectTransform> list = dropdown->List()->GetComponent<RectTransform>();
    // Corner 0 is a lower corner and corner 1 an upper one, so their heights give the list's
    // bottom and top: 50, and 50 + 2 * 30 = 110.
    const std::array<Vec3, 4> corners = list->WorldCorners();
    EXPECT_NEAR(canvas->WorldToScreen(corners[0]).y, 50.0f, 0.5f) << "its bottom meets the drop-down's top";
    EXPECT_NEAR(canvas->WorldToScreen(corners[1]).y, 110.0f, 0.5f) << "two rows of 30";
    Screenshot("dropdown_above");
    Click({100, 95});
    EXPECT_EQ(Caption(*dropdown), "One");
    // The upper row is option 0, which was already chosen, so the click closes nothing new into
    // the record.
    EXPECT_TRUE(heard.empty());
}

TEST_F(DropdownTest, AnOptionsImageShowsInItsRowAndInTheCaption) {
    const Handle<Dropdown> dropdown = Make();
    const SpritePtr flag = Sprite::Create(Texture::White());
    dropdown->SetOptions({{"Plain", nullptr}, {"Flagged", flag}});
    // The first option carries no image, so the caption's image is switched off rather than drawn
    // as a plain block.
    EXPECT_FALSE(dropdown->captionImage->IsEnabled()) << "no image, no empty block";
    dropdown->SetValue(1);
    EXPECT_EQ(dropdown->captionImage->sprite, flag);
    EXPECT_TRUE(dropdown->captionImage->IsEnabled());

    dropdown->Show();
    RunSeconds(0.2);
    const Bitmap open = Screenshot("dropdown_images");
    EXPECT_THAT(open.At(166, 135), IsColor("#262F4D")) << "the first row has no image";
    EXPECT_THAT(open.At(166, 105), IsColor("#FFFFFF"));
    // The caption's flag is centred 14 in from the right edge at 180, so at x = 166, the same
    // column as the flags in the rows.
    EXPECT_THAT(open.At(166, 165), IsColor("#FFFFFF"));
}

TEST_F(DropdownTest, OddValuesAndTemplatesAreHandled) {
    const Handle<Dropdown> dropdown = Make();
    dropdown->SetValue(7);
    // Too large a value is brought down to the last of the three options.
    EXPECT_EQ(dropdown->Value(), 2);
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->Value(), 0);
    // With no options left the value rests at 0 and the caption is empty; adding options below
    // brings the caption back without a call to SetValue.
    EXPECT_EQ(Caption(*dropdown), "");
    const std::vector<std::string> texts = {"en", "ja"};
    dropdown->AddOptions(texts);
    EXPECT_EQ(Caption(*dropdown), "en");

    dropdown->listTemplate->Owner().Find("Viewport/Content/Item")->SetName("Moved");
    // The search has to include inactive objects because the template itself is inactive. Frames
    // run before the click, so the list is asked for after the Toggle has been removed.
    Destroy(dropdown->listTemplate->Owner().GetComponentInChildren<Toggle>(Search::IncludeInactive));
    RunFrames();
    Click({100, 165});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_THAT(log.TakeErrors(), testing::HasSubstr("'Languages' lacks a scroll view with a Toggle"));
    // A failed opening must not leave the blocker behind, where it would catch later clicks.
    EXPECT_FALSE(Root()->FindByName("Blocker"));
}

}  // namespace
}  // namespace quillora::test
