/*
 * Tests a list that shows many lines through a small set of reused copies of one template line,
 * and the wrapping that cuts a text into such lines. The list tests load lines or set the
 * content's position, and run frames after a change of position or count so that the copies can
 * follow. Positions grow more negative towards the end of the list. The wrapping tests call the
 * function directly, without the runtime.
 */
#include <gmock/gmock.h>

#include "platform/core/error.h"
#include "platform/device/window.h"
#include "platform/scene/template.h"
#include "platform/widgets/text.h"
#include "support/runtime_test.h"
#include "ui/widgets/dynamic_scroll_view.h"

namespace quillora::test {
namespace {

using testing::ElementsAre;
using ui::DynamicVScrollText;
using ui::WrapLines;

/// A view 500 units tall, whose lines are 40 units tall.
class ScrollList : public RuntimeTest {
protected:
    ScrollList() {
        Shared<Window>().Resize(400, 600);
        AddResource("Log.xml", R"(<Widget><Canvas/>
            <Widget name="Log" sizeDelta="300 500">
              <ScrollRect content="Viewport/Content" viewport="Viewport" horizontal="false"
                          movementType="Unrestricted"/>
              <DynamicVScrollText itemPrototype="Viewport/Content/Line"/>
              <Widget name="Viewport" anchorMin="0 0" anchorMax="1 1" sizeDelta="0 0"><RectMask2D/>
                <Widget name="Content" anchorMin="0 1" anchorMax="1 1" pivot="0.5 1" sizeDelta="0 0">
                  <Widget name="Line" anchorMin="0 1" anchorMax="1 1" pivot="0.5 1" sizeDelta="0 40">
                    <Text fontSize="20" color="#f4ead5"/><DynamicScrollTextItem line="."/>
                  </Widget>
                </Widget>
              </Widget>
            </Widget></Widget>)");
        view = Instantiate("Log")->Find("Log")->GetComponent<DynamicVScrollText>();
        RunFrames();
    }

    static std::vector<std::string> Numbered(int count) {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i) {
            lines.push_back(fmt::format("line {}", i));
        }
        return lines;
    }

    /// Each copy, in display order, as its name and what it shows, or "-" while it is hidden.
    std::vector<std::string> Copies() const {
        std::vector<std::string> copies;
        for (const Handle<RectTransform>& item : view->Containers()) {
            copies.push_back(item->Owner().Name() + ":" +
                             (item->Owner().IsActiveSelf() ? item->Owner().GetComponent<Text>()->GetText() : "-"));
        }
        return copies;
    }

    Handle<DynamicVScrollText> view;
};

TEST_F(ScrollList, AViewKeepsAsManyCopiesAsFitAndThreeMoreAndHidesThosePastTheEnd) {
    view->Load(Numbered(10));
    // 500 / 40 = 12.5, so twelve whole lines fit, and three more make fifteen.
    EXPECT_EQ(view->Containers().size(), 15u);
    const std::vector<std::string> copies = Copies();
    EXPECT_EQ(copies.front(), "0:line 0");
    EXPECT_EQ(copies[9], "9:line 9");
    EXPECT_EQ(copies[10], "10:-");
    EXPECT_EQ(copies.back(), "14:-");
    // 10 lines of 40 units; the five hidden copies add nothing to the size.
    EXPECT_EQ(view->contentSize(), 400.0f);

    // The number of copies follows from the height of the view, not from the length of the list,
    // so three lines still give fifteen.
    view->Load(Numbered(3));
    RunFrames();
    EXPECT_EQ(view->Containers().size(), 15u) << "a second load replaces the copies";
    EXPECT_EQ(view->Owner().Find("Viewport/Content")->ChildCount(), 16) << "fifteen copies and the template";
}

TEST_F(ScrollList, ACopyMovesToTheEndOnlyOnceTheListHasScrolledMoreThanTwoLines) {
    view->Load(Numbered(40));
    // Two lines are 80 units. At exactly -80 nothing moves; at -81 copy 0 goes behind copy 14 and
    // takes the next line, 15.
    view->setContentAnchoredPosition(-80.0f);
    RunFrames();
    EXPECT_EQ(Copies().front(), "0:line 0");
    view->setContentAnchoredPosition(-81.0f);
    RunFrames();
    EXPECT_EQ(Copies().front(), "1:line 1");
    EXPECT_EQ(Copies().back(), "0:line 15");

    // Scrolling back moves the copy to the front again and gives it its first line back.
    view->setContentAnchoredPosition(0.0f);
    RunFrames();
    EXPECT_EQ(Copies().front(), "0:line 0");
}

TEST_F(ScrollList, AShorterListSeenFromItsEndKeepsItsEndAtTheViewsEnd) {
    view->Load(Numbered(40));
    // 40 lines are 1600 units, so -1100 puts the last line at the lower edge of the view.
    view->setContentAnchoredPosition(500.0f - 1600.0f);
    RunFrames();
    // Changed without a new load. 30 lines are 1200 units and end at -700, so the old position of
    // -1100 would lie 400 units past the end and has to be brought back.
    view->totalItemCount = 30;
    RunFrames();
    EXPECT_EQ(view->contentSize(), 1200.0f);
    EXPECT_EQ(view->contentAnchoredPosition(), 500.0f - 1200.0f);
    EXPECT_THAT(Copies(), testing::Contains(testing::EndsWith(":line 29"))) << "the last line is in view";
}

TEST_F(ScrollList, ALongTextIsWrappedToTheViewsWidth) {
    view->Load("The lamp was still warm when she came in.");
    EXPECT_GT(view->lines.size(), 1u);
    for (const std::string& line : view->lines) {
        EXPECT_FALSE(line.empty());
        EXPECT_FALSE(line.starts_with(' ')) << line;
    }
    // Each wrapped line becomes one item of the list.
    EXPECT_EQ(view->Containers().front()->Owner().GetComponent<Text>()->GetText(), view->lines.front());
}

TEST_F(ScrollList, AFontWithoutWidthIsReportedAndChangesNothing) {
    // The template line has no Text here, so there is no character width to wrap by.
    AddResource("Blank.xml", R"(<Widget><Canvas/><Widget name="Log" sizeDelta="300 500">
        <ScrollRect content="Viewport/Content" viewport="Viewport"/>
        <DynamicVScrollText itemPrototype="Viewport/Content/Line"/>
        <Widget name="Viewport" anchorMin="0 0" anchorMax="1 1" sizeDelta="0 0">
          <Widget name="Content" anchorMin="0 1" anchorMax="1 1" pivot="0.5 1" sizeDelta="0 0">
            <Widget name="Line" sizeDelta="0 40"/></Widget></Widget></Widget></Widget>)");
    const Handle<DynamicVScrollText> blank = Instantiate("Blank")->Find("Log")->GetComponent<DynamicVScrollText>();
    // Set by hand to show that a failing load throws before it touches the lines already there.
    blank->lines = {"kept"};
    EXPECT_THROW(blank->Load("a text to wrap"), Error);
    EXPECT_THAT(blank->lines, ElementsAre("kept"));
}

TEST(Wrapping, BreaksAtBlanksAndLineFeedsAndBreaksLongWordsAtTheWidth) {
    // "aaa bbb" is exactly 7 characters and still fits; the limit is inclusive.
    EXPECT_THAT(WrapLines("aaa bbb ccc", 7), ElementsAre("aaa bbb", "ccc"));
    // A run of line feeds and blanks counts as one break, so it leaves neither an empty line nor
    // leading blanks.
    EXPECT_THAT(WrapLines("one\n\n  two three", 9), ElementsAre("one", "two three"));
    // The 15 letters of the long word are cut after 8, and the other 7 stand alone because " long"
    // would make 12.
    EXPECT_THAT(WrapLines("an extraordinarily long word", 8), ElementsAre("an", "extraord", "inarily", "long", "word"));
    // The width counts characters, not bytes: nine characters give lines of 4, 4 and 1.
    EXPECT_THAT(WrapLines("みおは灯をともした", 4), ElementsAre("みおは灯", "をともし", "た"));
    EXPECT_THROW(WrapLines("a", 0), Error);
}

TEST(Wrapping, TheEndLineMarkerBreaksWhereverItStands) {
    // The marker itself disappears but the blanks around it stay, unlike at an ordinary break. At
    // either end of the text it leaves an empty line.
    EXPECT_THAT(WrapLines("END_LINE word", 20), ElementsAre("", " word"));
    EXPECT_THAT(WrapLines("word END_LINE", 20), ElementsAre("word ", ""));
    // The whole text is 21 characters and would fit into 30, so only the marker causes this break.
    EXPECT_THAT(WrapLines("before END_LINE after", 30), ElementsAre("before ", " after"));
}

}  // namespace
}  // namespace quillora::test
