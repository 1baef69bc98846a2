/*
 * Checks how the global scene manager exchanges scenes, tells its listeners about them and finds a
 * host for dialogs. Loading needs frames to pass, so the tests ask for a scene and then poll until
 * the world, an action or a listener shows the result. The manager sits in a scene of its own,
 * which stays while the others come and go. The last fixture loads a scene with a modal host that
 * takes dialogs only after it has been registered.
 */
#include <gmock/gmock.h>

#include "platform/core/error.h"
#include "platform/scene/component_type.h"
#include "platform/scene/world.h"
#include "support/runtime_test.h"
#include "ui/dialogs/modal_message.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::test {
namespace {

using ui::GlobalSceneManager;
using ui::SceneName;

/// Hears which scenes have loaded, and throws for the one it is told to.
class Listener : public Component, public ui::GlobalSceneResponder {
public:
    // The name is recorded before the throw, so a listener that throws still has the scene in its
    // list.
    void OnSceneLoaded(const std::string& sceneName) override {
        heard.push_back(sceneName);
        if (sceneName == throwFor) {
            throw Error("{} upset the listener", sceneName);
        }
    }
    std::vector<std::string> heard;
    std::string throwFor;
};
REGISTER_COMPONENT(Listener, Component);

// Adds two tiny scenes and a manager. Creating the manager is enough to bring in the login scene,
// and the constructor waits for it, so each test begins with that scene alone loaded.
class SceneSwitching : public RuntimeTest {
protected:
    SceneSwitching() {
        for (const char* name : {"Cellar", "Attic"}) {
            AddResource(fmt::format("Scenes/{}.xml", name), "<Scene><Object name=\"Lamp\"/></Scene>");
        }
        Object::Create("Managers").AddComponent<GlobalSceneManager>();
        EXPECT_TRUE(RunUntil([] { return Loaded() == std::vector<std::string>{SceneName::LOGIN_SCENE}; }));
    }

    /// The scenes in the world other than the managers' own.
    static std::vector<std::string> Loaded() {
        // Needs a live manager, whose owner gives the name to leave out. The result keeps the
        // world's order of scenes.
        const std::string& base = GlobalSceneManager::Instance()->Owner().SceneName();
        std::vector<std::string> names;
        for (const Handle<Object>& scene : Shared<World>().Scenes()) {
            if (scene->Name() != base) {
                names.push_back(scene->Name());
            }
        }
        return names;
    }
};

TEST_F(SceneSwitching, OnlyTheSceneLastAskedForStaysLoaded) {
    std::vector<std::string> done;
    GlobalSceneManager::LoadScene("Cellar", [&] { done.push_back("cellar"); });
    // Lets the first request get under way. The second then replaces it before its action has run,
    // so "cellar" never reaches the list.
    RunFrames(2);
    GlobalSceneManager::LoadScene("Attic", [&] { done.push_back("attic"); });
    EXPECT_TRUE(RunUntil([&] { return !done.empty(); }));
    // Gives a late action or a leftover scene the chance to show up before the checks.
    RunFrames(3);
    EXPECT_THAT(Loaded(), testing::ElementsAre("Attic"));
    EXPECT_THAT(done, testing::ElementsAre("attic"));
    EXPECT_EQ(Shared<World>().ActiveScene().Name(), "Attic");
}

TEST_F(SceneSwitching, TwoRequestsForOneSceneLoadItOnceAndRunBothActionsAFrameAfterIt) {
    std::vector<std::string> done;
    GlobalSceneManager::LoadScene("Cellar", [&] { done.push_back("first"); });
    GlobalSceneManager::LoadScene("Cellar", [&] { done.push_back("second"); });
    EXPECT_TRUE(GlobalSceneManager::Instance()->IsCurrentScene("Cellar")) << "current from the moment it is asked for";
    // Remembers whether some poll saw the scene in the world while no action had run yet. It has
    // to be kept across polls, because that state is over by the time the wait ends.
    bool loadedFirst = false;
    EXPECT_TRUE(RunUntil([&] {
        loadedFirst = loadedFirst || (Shared<World>().FindScene("Cellar") && done.empty());
        return !done.empty();
    }));
    EXPECT_TRUE(loadedFirst) << "the actions wait a frame after the load";
    EXPECT_THAT(done, testing::ElementsAre("first", "second"));

    // The scene is already loaded, so the action runs inside the call and the check needs no frame
    // in between.
    GlobalSceneManager::LoadScene("Cellar", [&] { done.push_back("at once"); });
    EXPECT_THAT(done, testing::ElementsAre("first", "second", "at once"));
    // A name without a scene also runs its action within the call, and leaves the current scene as
    // it was.
    GlobalSceneManager::LoadScene("Nowhere", [&] { done.push_back("missing"); });
    EXPECT_EQ(done.back(), "missing");
    EXPECT_TRUE(GlobalSceneManager::Instance()->IsCurrentScene("Cellar"));
}

TEST_F(SceneSwitching, EveryListenerHearsOfEachLoadedSceneInTurnThoughOneThrows) {
    Object& listeners = Object::Create("Listeners");
    Listener& first = listeners.AddComponent<Listener>();
    Listener& second = listeners.AddComponent<Listener>();
    first.throwFor = "Cellar";
    // The first listener is registered twice. One logged error and one "Cellar" in its list show
    // that the repeat adds nothing.
    for (Listener* listener : {&first, &second, &first}) {
        GlobalSceneManager::RegisterResponder(*listener);
    }
    GlobalSceneManager::LoadScene("Cellar");
    EXPECT_TRUE(RunUntil([&] { return !second.heard.empty(); }));
    EXPECT_EQ(log.TakeErrors(), "Cellar upset the listener\n");

    GlobalSceneManager::UnregisterResponder(first);
    GlobalSceneManager::LoadScene("Attic");
    EXPECT_TRUE(RunUntil([&] { return second.heard.size() == 2; }));
    EXPECT_THAT(first.heard, testing::ElementsAre("Cellar"));
    EXPECT_THAT(second.heard, testing::ElementsAre("Cellar", "Attic"));
}

TEST_F(SceneSwitching, ReloadingTheLoginSceneMakesItAfresh) {
    const Handle<Object> before = Shared<World>().FindScene(SceneName::LOGIN_SCENE);
    GlobalSceneManager::ReloadLoginScene();
    // The old and the new scene share a name, so the lookup alone can't tell them apart. The old
    // handle turning false shows that the scene found is a new one.
    EXPECT_TRUE(RunUntil([&] { return !before && Shared<World>().FindScene(SceneName::LOGIN_SCENE); }));
    EXPECT_THAT(Loaded(), testing::ElementsAre(SceneName::LOGIN_SCENE));

    GlobalSceneManager::LoadScene("Cellar");
    EXPECT_TRUE(RunUntil([] { return Shared<World>().FindScene("Cellar") != nullptr; }));
    // Here another scene has taken the login scene's place, and the same call has to bring it back
    // and remove that one.
    GlobalSceneManager::ReloadLoginScene();
    EXPECT_TRUE(RunUntil([] { return Shared<World>().FindScene(SceneName::LOGIN_SCENE) != nullptr; }));
    RunFrames(3);
    EXPECT_THAT(Loaded(), testing::ElementsAre(SceneName::LOGIN_SCENE));
}

}  // namespace
}  // namespace quillora::test

namespace quillora::test {
namespace {

// Loads a scene with its own camera, canvases and modal host. The constructor waits until the host
// exists but does not register it, since the test checks the state before and after registration.
class RegisteredHost : public RuntimeTest {
protected:
    RegisteredHost() {
        AddResource("Scenes/Minigame.xml", R"(<Scene>
            <Object name="UICamera"><Camera/><ScreenOverlay enabled="false"/><BlurEffect enabled="false"/></Object>
            <Widget name="Canvas"><Canvas camera="UICamera"/><CanvasGroup/></Widget>
            <Widget name="ModalCanvas"><Canvas sortingOrder="10"/>
              <Widget name="Modals" anchorMin="0 0" anchorMax="1 1" sizeDelta="0 0"/></Widget>
            <Object name="Host"><ModalHost m_ModalObj="ModalCanvas/Modals" m_CanvasObj="Canvas" UICamera="UICamera"/></Object>
          </Scene>)");
        // The base scene goes in before the manager is used, as this fixture creates no manager
        // itself.
        EXPECT_TRUE(Shared<World>().LoadScene(ui::BASE_SCENE));
        RunFrames();
        GlobalSceneManager::LoadScene("Minigame");
        EXPECT_TRUE(RunUntil([] { return FindComponent<ui::ModalHost>() != nullptr; }));
    }
};

TEST_F(RegisteredHost, WithoutAStoryOrALobbyDialogsOpenOnTheHostThatRegistered) {
    EXPECT_FALSE(GlobalSceneManager::ShowModal(ui::ModalName::MODAL_MESSAGE())) << "no host has registered";
    GlobalSceneManager::RegisterModalInterface(*FindComponent<ui::ModalHost>());
    const Handle<ui::KSUIModal> message = GlobalSceneManager::ShowModal(ui::ModalName::MODAL_MESSAGE());
    ASSERT_TRUE(message);
    // "Modals" is the object that the scene's markup gives the host as m_ModalObj.
    EXPECT_EQ(message->Owner().Parent()->Name(), "Modals");
    EXPECT_EQ(message->Order, 1);
    // Takes the dialog off the stack within the call. No frame runs before the next one opens, yet
    // that one gets order 1 and not 2.
    message->HideImmediately();
    EXPECT_EQ(GlobalSceneManager::ShowModal(ui::ModalName::MODAL_MESSAGE())->Order, 1)
        << "the first has left the stack";
}

}  // namespace
}  // namespace quillora::test
