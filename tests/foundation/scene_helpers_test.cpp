/*
 * Exercises scene singletons, routines that report success, lookups and calls by name, and the
 * placing and removal of child objects, in a running test world. Keeper and Visitor are two small
 * singletons that differ in how they treat a duplicate. Time and frames advance when a test runs
 * them, so the checks before and after such a step separate immediate effects from delayed ones.
 */
#include "foundation/extensions/objects.h"
#include "foundation/routine_with_data.h"
#include "foundation/scene_singleton.h"
#include "platform/widgets/rect_transform.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

// Removes itself on creation if another Keeper exists. Light is registered under its name so that
// InvokeWithParams can find it.
class Keeper : public SceneSingleton<Keeper> {
public:
    static void Describe(ComponentType<Keeper>& type) { type.Method("Light", &Keeper::Light); }
    void Light(bool on) { lit = on; }
    bool lit = false;

protected:
    void OnCreate() override { RemoveIfDuplicate(); }
};
REGISTER_COMPONENT(Keeper, Component);

// Has no duplicate check, so two can live side by side.
struct Visitor : SceneSingleton<Visitor> {};

using SceneHelpers = RuntimeTest;

TEST_F(SceneHelpers, ASingletonIsFoundOnDemandAndADuplicateLosesOnlyItsComponent) {
    const Handle<Visitor> first = Object::Create("first").AddComponent<Visitor>();
    const Handle<Visitor> second = Object::Create("second").AddComponent<Visitor>();
    // Creating a component does not make it the instance; the first call of Instance() searches
    // for one and remembers it. After that one is destroyed, the next call finds the second.
    EXPECT_FALSE(Visitor::IsInstantiated());
    EXPECT_EQ(Visitor::Instance(), first);
    Destroy(first);
    EXPECT_FALSE(Visitor::IsInstantiated());
    EXPECT_EQ(Visitor::Instance(), second);

    const Handle<Keeper> keeper = Object::Create("third").AddComponent<Keeper>();
    // The duplicate goes onto the object that already carries a Visitor, to prove that the object
    // and its other components outlive it.
    const Handle<Keeper> duplicate = second->Owner().AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_FALSE(duplicate);
    EXPECT_TRUE(second);
}

TEST_F(SceneHelpers, ARoutineSucceedsOnlyWhenItsLastWaitIsAFrame) {
    Keeper& owner = Object::Create("o").AddComponent<Keeper>();
    const auto succeeds = [&](auto body) {
        const RoutineWithData routine(owner, MakeRoutine(body));
        // One second is well beyond the 0.1 seconds of the longest body, so each routine has ended
        // when its success is read.
        RunSeconds(1);
        return routine.IsSuccess();
    };
    EXPECT_TRUE(succeeds([]() -> Routine { co_return; }));
    EXPECT_TRUE(succeeds([]() -> Routine {
        co_yield "failed";
        co_await NextFrame();
    }));
    EXPECT_FALSE(succeeds([]() -> Routine { co_yield "failed"; }));
    EXPECT_FALSE(succeeds([]() -> Routine { co_await Seconds(0.1); }));
}

TEST_F(SceneHelpers, FindsByNameAndCallsByName) {
    Object& root = Object::Create("root");
    Object& hidden = Object::Create("x", root);
    hidden.SetActive(false);
    Keeper& keeper = AddChildObjectComponent<Keeper>(AddChildObject(root, "a"), "x");
    // Child searches below the direct children too: with inactive objects left out, it passes over
    // the hidden "x" and reaches the one under "a". Find looks for "x" directly under the root,
    // where the hidden object has no Keeper.
    EXPECT_EQ(Child(root, "x"), Handle(hidden));
    EXPECT_EQ(Child(root, "x", false), Handle(keeper.Owner()));
    EXPECT_EQ(Child<Keeper>(root, "x"), Handle(keeper));
    EXPECT_FALSE(Find<Keeper>(root, "x"));

    InvokeWithParams(keeper, "Light", 0, true);
    // The delay is 1.5 seconds, so the light is still on after 1.4 and off after 1.6.
    InvokeWithParams(keeper, "Light", 1.5f, false);
    RunSeconds(1.4);
    EXPECT_TRUE(keeper.lit);
    RunSeconds(0.2);
    EXPECT_FALSE(keeper.lit);
    // Light needs an argument; a call without it ends in a logged error.
    InvokeWithParams(keeper, "Light", 0);
    EXPECT_NE(log.TakeErrors(), "");
}

TEST_F(SceneHelpers, ChildrenArePlacedByTheirAnchorsWhenTheyHaveThemAndGoAtOnce) {
    Object& panel = Object::Create("panel");
    panel.AddComponent<RectTransform>();
    panel.SetLayer(5);
    Object& plain = Object::Create("plain");
    Object::Create("grandchild", plain);
    // The new child takes its parent's layer, and so do its own descendants.
    AddChild(panel, plain, Vec3(10, 20, 30));
    EXPECT_EQ(plain.LocalPosition(), Vec3(10, 20, 30));
    EXPECT_EQ(plain.Find("grandchild")->Layer(), 5);

    Object& widget = AddChildObject(panel, "widget", Vec3(10, 20, 30), Vec3(2));
    ASSERT_TRUE(widget.GetComponent<RectTransform>()) << "a child of a widget is a widget";
    EXPECT_EQ(widget.GetComponent<RectTransform>()->AnchoredPosition(), Vec2(10, 20));
    EXPECT_EQ(widget.LocalScale(), Vec3(2));
    EXPECT_EQ(panel.ChildAt(1).Name(), "widget");

    const Handle<Object> first = panel.Children().front();
    // The children are detached and switched off at once, but the objects live until frames have
    // run, so the handle can still be read in between.
    DestroyChildren(panel);
    EXPECT_EQ(panel.ChildCount(), 0);
    EXPECT_FALSE(first->IsActiveSelf());
    RunFrames();
    EXPECT_FALSE(first);
}

}  // namespace
}  // namespace quillora::test
