/*
 * Sends synthetic pointer and key events to small widget trees and checks which component receives
 * them and what it does in answer. Buttons, toggles and input fields are tested as they are, while
 * small recording components stand in where the order or the passing on of events matters. The
 * widget in front that takes the pointer decides what lies within reach, for clicks as well as for
 * keys bound to buttons. Widgets added later lie in front of their earlier siblings.
 */
#include <map>

#include "platform/animation/tween.h"
#include "platform/core/task.h"
#include "platform/scene/template.h"
#include "platform/widgets/button.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/pointer_router.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "widget_test.h"

namespace quillora::test {
namespace {

using PointerTest = WidgetTest;

TEST_F(PointerTest, AClickOnAButtonCallsItsListenersAndAClickBesideItDoesNot) {
    Image& image = AddBlock("Button", Root(), "#FFFFFF", Vec2(0.5f), Vec2(0.5f), {80, 40});
    auto& button = image.Owner().AddComponent<Button>();
    int clicks = 0;
    button.onClick.Connect(button, [&] { ++clicks; });

    Click({100, 100});
    EXPECT_EQ(clicks, 1);
    // The button spans x = 60 to 140 and y = 80 to 120, so this click misses it by 5.
    Click({100, 125});
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    Click({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, AButtonMayDestroyItsOwnObjectInItsClickHandler) {
    Image& image = AddBlock("Dialog", Root(), "#FFFFFF", Vec2(0.5f), Vec2(0.5f), {80, 40});
    auto& button = image.Owner().AddComponent<Button>();
    // The handle turns false once the object is gone, so it can still be asked after the button
    // reference is no longer valid.
    const Handle<Object> dialog = image.Owner();
    int clicks = 0;
    button.onClick.Connect(button, [&] {
        ++clicks;
        Destroy(dialog);
    });
    // Work that is still under way for the dialog when it goes: a tween, and a task waiting for an answer.
    float weight = 0.0f;
    // The tween takes 2 seconds, so it is still under way when the click destroys its owner. If it
    // lived on, the second of running further down would move the value visibly.
    TweenValue(button, 0.0f, 1.0f, [&](float value) { weight = value; }, {.seconds = 2.0f, .ease = Ease::Linear});
    const Completion<> answer;
    bool answered = false;
    button.StartTask([&]() -> Routine {
        co_await answer;
        answered = true;
    });
    Click({100, 100});
    RunFrames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(dialog);
    const float frozen = weight;
    // The answer comes only after the dialog is gone, which is the moment when a task left waiting
    // would wrongly go on.
    answer.Resolve();
    RunSeconds(1.0);
    EXPECT_EQ(weight, frozen) << "the tween ended with its owner";
    EXPECT_FALSE(answered) << "the task ended with its owner";
    Click({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, AnInvisibleHitTargetCatchesThePointerAndDrawsNothing) {
    Image& image = AddBlock("Button", Root(), "#FF0000", Vec2(0.5f), Vec2(0.5f), {80, 40});
    auto& button = image.Owner().AddComponent<Button>();
    // With equal colours a pointer over the button cannot tint it, so the pixel checked below
    // stays pure red.
    button.colors.highlighted = button.colors.normal;
    int clicks = 0;
    button.onClick.Connect(button, [&] { ++clicks; });
    // It covers the whole root and is added after the button, so it lies in front of it.
    auto& tapArea = AddWidget("TapArea", Root(), Vec2(0.0f), Vec2(1.0f), Vec2(0.0f)).Owner().AddComponent<HitTarget>();
    auto& tap = tapArea.Owner().AddComponent<Button>();
    int taps = 0;
    tap.onClick.Connect(tap, [&] { ++taps; });

    Click({100, 100});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_THAT(CaptureScreen().At(100, 100), IsColor("#FF0000"));
    // Once it no longer takes the pointer, the same click goes through to the button behind.
    tapArea.raycastTarget = false;
    Click({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, TogglesTurnOverAndAGroupKeepsOneOn) {
    auto& group = Root()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The offsets of -60, 0 and 60 put the toggles' centres at x = 40, 100 and 160 on the
        // screen, where the clicks below land.
        Image& background =
            AddBlock("Background", Root(), "#404040", Vec2(0.5f), Vec2(0.5f), {40, 40}, {-60.0f + 60 * i, 0});
        Image& mark = AddBlock("Checkmark", background.Owner(), "#FFFFFF", Vec2(0.5f), Vec2(0.5f), {20, 20});
        auto& toggle = background.Owner().AddComponent<Toggle>();
        toggle.graphic = mark;
        toggle.SetGroup(group);
        // The index is captured by value, because the listener is called after the loop has ended.
        toggle.onValueChanged.Connect(
            toggle, [&changes, i](bool on) { changes.push_back(fmt::format("{}{}", i, on ? "+" : "-")); });
        toggles.push_back(&toggle);
    }
    RunFrames();
    EXPECT_FALSE(group.AnyTogglesOn()) << "no toggle comes on by itself";
    EXPECT_FALSE(toggles[0]->graphic->IsEnabled());

    Click({40, 100});
    Click({160, 100});
    Click({160, 100});
    // Switching to the third toggle reports the first going off before the third comes on. The
    // second click on the third reports nothing, since the group does not let its last one go off.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"})) << "the one that is on stays on";
    EXPECT_THAT(CaptureScreen().At(160, 100), IsColor("#FFFFFF"));
    EXPECT_EQ(group.ActiveToggle().Get(), toggles[2]);

    group.allowSwitchOff = true;
    Click({160, 100});
    EXPECT_FALSE(group.AnyTogglesOn());
    // The quiet setter turns the toggle on without a notice, and setting the same value again is
    // no change. The last entry is therefore still the "2-" of the click before, while the check
    // mark shows all the same.
    toggles[1]->SetIsOnWithoutNotify(true);
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(changes.back(), "2-") << "no change, no notice";
    EXPECT_THAT(CaptureScreen().At(100, 100), IsColor("#FFFFFF"));
}

/// Stands for a scrolling list: it takes drags, and counts them.
class DragCounter : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    void OnBeginDrag(PointerEvent&) override { ++begun; }
    void OnDrag(PointerEvent& event) override { moved += event.delta; }
    void OnEndDrag(PointerEvent&) override { ++ended; }

    int begun = 0;
    int ended = 0;
    Vec2 moved{0.0f};
};

/// Takes drags only along y, and passes the others on to what lies above.
class VerticalOnly : public DragCounter {
public:
    void OnBeginDrag(PointerEvent& event) override {
        if (std::abs(event.position.x - event.pressPosition.x) > std::abs(event.position.y - event.pressPosition.y)) {
            event.PassToParent();
        } else {
            DragCounter::OnBeginDrag(event);
        }
    }
};

TEST_F(PointerTest, ADragOnAButtonMovesTheListAroundItAndDoesNotClick) {
    Image& list = AddBlock("List", Root(), "#202020");
    auto& outer = list.Owner().AddComponent<DragCounter>();
    Image& row = AddBlock("Row", list.Owner(), "#808080", Vec2(0.5f), Vec2(0.5f), {160, 60});
    auto& inner = row.Owner().AddComponent<VerticalOnly>();
    Image& image = AddBlock("Button", row.Owner(), "#FFFFFF", Vec2(0.5f), Vec2(0.5f), {60, 40});
    auto& button = image.Owner().AddComponent<Button>();
    int clicks = 0;
    button.onClick.Connect(button, [&] { ++clicks; });

    // It goes 60 sideways and 4 up, so the row lets go of it. The list then receives the whole
    // drag, its end included.
    Drag({100, 100}, {160, 104});
    EXPECT_EQ(outer.begun, 1) << "a sideways drag is passed on";
    EXPECT_EQ(outer.ended, 1);
    EXPECT_EQ(inner.begun, 0);
    EXPECT_NEAR(outer.moved.x, 60.0f, 15.0f) << "all but the part before the threshold";

    // Now y changes by 60 and x by only 2, so the row keeps the drag and the list's count stays at
    // 1.
    Drag({100, 100}, {102, 40});
    EXPECT_EQ(inner.begun, 1);
    EXPECT_EQ(outer.begun, 1);
    EXPECT_EQ(clicks, 0);

    // A move of 3 by 2 is too short to begin a drag, so the count of drags stays at the two from
    // before.
    Drag({100, 100}, {103, 102});
    EXPECT_EQ(clicks, 1) << "a move within the threshold is still a click";
    EXPECT_EQ(outer.begun + inner.begun, 2);
}

/// Records what the pointer did to it.
class Recorder : public Component,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public ScrollHandler,
                 public PointerDownHandler {
public:
    void OnPointerEnter(PointerEvent&) override { events.push_back(Owner().Name() + " enter"); }
    void OnPointerExit(PointerEvent&) override { events.push_back(Owner().Name() + " exit"); }
    void OnScroll(PointerEvent& event) override {
        events.push_back(fmt::format("{} scroll {}", Owner().Name(), event.scroll.y));
    }
    void OnPointerDown(PointerEvent&) override { events.push_back(Owner().Name() + " down"); }

    // The recorders write to one shared list, which keeps the order of events between different
    // widgets.
    std::vector<std::string>& events;
    explicit Recorder(std::vector<std::string>& log) : events(log) {}
};

TEST_F(PointerTest, EnterAndExitFollowThePointerThroughNestedWidgetsAndTheWheelScrollsWhatIsUnderIt) {
    std::vector<std::string> events;
    Image& panel = AddBlock("Panel", Root(), "#202020", Vec2(0.5f), Vec2(0.5f), {160, 160});
    panel.Owner().AddComponent<Recorder>(events);
    Image& item = AddBlock("Item", panel.Owner(), "#808080", Vec2(0.5f), Vec2(0.5f), {40, 40});
    item.Owner().AddComponent<Recorder>(events);

    // The panel covers 20 to 180 and the item 80 to 120 both ways, so the pointer goes into the
    // panel, into the item, back to the panel alone and out of both. Going into the item is no
    // exit from the panel, because the item is its child.
    for (const Vec2 position : {Vec2(30, 30), Vec2(100, 100), Vec2(60, 100), Vec2(5, 5)}) {
        SyntheticInput::MovePointer(position);
        RunFrames();
    }
    SyntheticInput::MovePointer({100, 100});
    // The move and the turn of the wheel come in the same frames, and the widgets are entered
    // before the scroll arrives, the panel ahead of the item. Only the item, which is in front,
    // gets the scroll.
    SyntheticInput::TurnWheel({0, -2});
    RunFrames();
    EXPECT_EQ(events, (std::vector<std::string>{"Panel enter", "Item enter", "Item exit", "Panel exit", "Panel enter",
                                                "Item enter", "Item scroll -2"}));
}

TEST_F(PointerTest, ButtonsShowTheirStatesAndAPressSelects) {
    Image& image = AddBlock("Button", Root(), "#FFFFFF", Vec2(0.5f), Vec2(0.5f), {80, 40});
    auto& button = image.Owner().AddComponent<Button>();
    button.colors.highlighted = *Color::Parse("#C0C0FF");
    button.colors.pressed = *Color::Parse("#808080");
    button.colors.disabled = *Color::Parse("#FF000080");
    // Without a fade the new colour is there at once, so it can be checked right after a change of
    // state.
    button.colors.fadeDuration = 0.0f;
    RunFrames();
    // Takes a new picture of the screen at each call, so that every check sees the present state.
    const auto shown = [] { return CaptureScreen().At(100, 100); };
    EXPECT_THAT(shown(), IsColor("#FFFFFF"));
    SyntheticInput::MovePointer({100, 100});
    RunFrames();
    EXPECT_THAT(shown(), IsColor("#C0C0FF"));
    SyntheticInput::PressPointer({100, 100});
    RunFrames();
    EXPECT_THAT(shown(), IsColor("#808080"));
    // What gets selected is the object that carries the button, and this happens on the press,
    // before any release.
    EXPECT_EQ(Shared<PointerRouter>().Selected().Get(), &image.Owner());
    SyntheticInput::ReleasePointer({100, 100});
    SyntheticInput::MovePointer({10, 10});
    RunFrames();
    // With the pointer released and moved away, the button stays selected instead of going back to
    // its normal state.
    EXPECT_EQ(button.CurrentState(), Selectable::State::Selected);
    button.SetInteractable(false);
    // The disabled colour is red at half opacity, which over black comes out as about half the
    // red.
    EXPECT_THAT(shown(), IsColor("#7F0000"));
    Click({10, 10});
    EXPECT_FALSE(Shared<PointerRouter>().Selected()) << "a press on nothing selects nothing";
}

TEST_F(PointerTest, ATemplateBindsAButtonToAMethodAbove) {
    // The raw string needs a delimiter of its own, because the text contains a closing bracket
    // followed by a quotation mark in SetIsOn(true)", which would end a plain one.
    AddResource("Prefabs/Confirm.xml", R"xml(<Widget name="Confirm" sizeDelta="200">
      <Toggle/>
      <Widget name="Yes" sizeDelta="100"><Image color="#FFFFFF"/><Button onClick="Toggle.SetIsOn(true)"/></Widget>
    </Widget>)xml");
    const Handle<Object> confirm = Instantiate("Prefabs/Confirm", Root());
    ASSERT_TRUE(confirm);
    // No listener is connected in code. The template's onClick text names a component and a method
    // with its argument, and the toggle it reaches is on the parent of the button's widget.
    Click({100, 100});
    EXPECT_TRUE(confirm->GetComponent<Toggle>()->IsOn());
}

TEST_F(PointerTest, AKeyPressesOnlyTheFrontButtonBoundToItThatAClickWouldReach) {
    // The story's tap area, and two dialogs over it: each a backdrop that takes the pointer, with a close button.
    AddResource("Dialog.xml", R"(<Widget anchorMin="0 0" anchorMax="1 1" sizeDelta="0 0">
        <Image color="#00000080"/>
        <Widget name="Close" anchorMin="0.5 0.5" anchorMax="0.5 0.5" sizeDelta="60 30" anchoredPosition="0 -50">
            <Image color="#B3203F"/><Button keys="Escape"/>
        </Widget>
        <Widget name="Field" anchorMin="0.5 0.5" anchorMax="0.5 0.5" sizeDelta="160 30" anchoredPosition="0 40">
            <Image color="#F4ECD8"/><InputField textComponent="Text"/>
            <Widget name="Text" anchorMin="0 0" anchorMax="1 1" sizeDelta="0 0"><Text fontSize="18"/></Widget>
        </Widget>
    </Widget>)");
    auto& tapArea = AddBlock("TapArea", Root(), "#FFFFFF00").Owner().AddComponent<Button>();
    tapArea.keys = {Key::Space, Key::Return};
    std::map<std::string, int> presses;
    // The name is copied into the listener, which outlives this call. The map gains an entry only
    // on a first press, so a button never pressed must be missing from the expected maps.
    const auto count = [&](Button& button, std::string name) {
        button.onClick.Connect(button, [&presses, name] { ++presses[name]; });
    };
    count(tapArea, "story");
    // Frames also run after the release, so that the key is seen to go up before the next one is
    // pressed.
    const auto press = [](Key key) {
        SyntheticInput::PressKey(key);
        RunFrames();
        SyntheticInput::ReleaseKey(key);
        RunFrames();
    };
    for (const Key key : {Key::Space, Key::Return, Key::Escape, Key::A}) {
        press(key);
    }
    // Space and Return count one press each; Escape and A are bound to nothing yet.
    EXPECT_EQ(presses, (std::map<std::string, int>{{"story", 2}}));

    const Handle<Object> lower = Instantiate("Dialog", Root());
    const Handle<Object> upper = Instantiate("Dialog", Root());
    // The search starts from each dialog, which tells the two close buttons of the same name
    // apart.
    count(*lower->FindByName("Close")->GetComponent<Button>(), "lower");
    count(*upper->FindByName("Close")->GetComponent<Button>(), "upper");
    RunFrames();
    for (const Key key : {Key::Space, Key::Return, Key::Escape}) {
        press(key);
    }
    // The front backdrop covers the tap area, so Space and Return no longer reach the story.
    // Escape is bound in both dialogs, but the lower one's button is covered too.
    EXPECT_EQ(presses, (std::map<std::string, int>{{"story", 2}, {"upper", 1}})) << "only the front dialog hears";

    // A field that is being edited keeps Escape to itself.
    Click({100, 140});
    ASSERT_TRUE(upper->FindByName("Field")->GetComponent<InputField>()->IsFocused());
    press(Key::Escape);
    // The first Escape only ends the editing, so the count stays at 1 until the key is pressed
    // again.
    EXPECT_EQ(presses["upper"], 1);
    press(Key::Escape);
    EXPECT_EQ(presses["upper"], 2) << "once the field has let go";

    upper->FindByName("Close")->GetComponent<Button>()->SetInteractable(false);
    press(Key::Escape);
    EXPECT_EQ(presses, (std::map<std::string, int>{{"story", 2}, {"upper", 2}})) << "a greyed button hears nothing, "
                                                                                    "and the one behind is covered";
    // With both backdrops gone, the tap area can be reached again and its keys work as before.
    Destroy(upper);
    Destroy(lower);
    RunFrames();
    press(Key::Space);
    EXPECT_EQ(presses["story"], 3);
}

}  // namespace
}  // namespace quillora::test
