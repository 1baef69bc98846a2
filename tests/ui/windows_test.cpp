/*
 * Checks how windows open over the lobby's screens, how going back walks their history, and which
 * header and footer stay visible. The fixture registers two small window templates whose component
 * logs each showing in a shared list, so a test can compare the exact order of showings and their
 * parameters. Visibility is read from the live scene after each lobby call. A last test starts
 * from the bare runtime fixture and loads the main scene directly.
 */
#include <gmock/gmock.h>

#include "platform/scene/component_type.h"
#include "platform/widgets/canvas.h"
#include "ui/elements/ksui_kinds.h"
#include "ui/lobby_test.h"
#include "ui/templates/template_paths.h"

namespace quillora::test {
namespace {

using testing::ElementsAre;
using ui::KSUIWindow;

/// A window that notes each showing with the "id" it was shown with.
class Page : public KSUIWindow {
public:
    // The list is static so that showings of A and B land in one sequence, whichever instance logs
    // them. It outlives a test, which is why the fixture clears it.
    void Init() override { shown.push_back(Owner().Name() + "(" + Data().Text("id") + ")"); }
    static inline std::vector<std::string> shown;
};
// Lets the templates below use Page as a tag.
REGISTER_COMPONENT(Page, KSUIWindow);

class Windows : public LobbyTest {
protected:
    Windows() {
        AddResource("Prefabs/Headers/Top.xml", R"(<Widget name="Top" sizeDelta="0 80"><KSUIHeader/></Widget>)");
        AddResource("Prefabs/Footers/Tabs.xml", R"(<Widget name="Tabs" sizeDelta="0 80"><KSUIFooter/></Widget>)");
        // A names a header and a footer, B only the same header. Each attribute string starts with
        // a space because it is pasted straight after the tag name.
        for (const auto& [name, extra] :
             {std::pair{"A", R"( header="Prefabs/Headers/Top" footer="Prefabs/Footers/Tabs")"},
              std::pair{"B", R"( header="Prefabs/Headers/Top")"}}) {
            AddResource(fmt::format("Prefabs/Modals/{}.xml", name),
                        fmt::format(R"(<Widget name="{}" anchorMin="0 0" anchorMax="1 1" sizeDelta="0 0"><Page{}/>
                                       </Widget>)",
                                    name, extra));
        }
        Page::shown.clear();
    }

    static bool Shown(std::string_view name) { return FindShownControl(name) != nullptr; }
    // Looks the group up on each call, so no handle is kept across scene or window changes. The
    // alpha is 0 while a window is open and 1 when the screens show.
    static float ScreenAlpha() {
        return Shared<World>()
            .FindScene(ui::SceneName::MAIN_SCENE)
            ->Find("UIManager/Canvas/Screens")
            ->GetComponent<CanvasGroup>()
            ->alpha;
    }
};

// Showing A again with id 2 runs Init again but adds no second history entry: going back from B
// gives A(1), and the next step back leaves the windows altogether.
TEST_F(Windows, GoingBackReopensTheWindowBeforeWithItsFirstParameters) {
    Lobby().ChangeWindow("Prefabs/Modals/A", {{"id", "1"}});
    Lobby().ChangeWindow("Prefabs/Modals/A", {{"id", "2"}});
    Lobby().ChangeWindow("Prefabs/Modals/B", {{"id", "3"}});
    EXPECT_EQ(ScreenAlpha(), 0.0f);
    EXPECT_FALSE(Shown("A"));
    Lobby().OnBackWindow();
    EXPECT_TRUE(Shown("A"));
    EXPECT_FALSE(Shown("B"));
    EXPECT_THAT(Page::shown, ElementsAre("A(1)", "A(2)", "B(3)", "A(1)"));

    Lobby().OnBackWindow();
    EXPECT_FALSE(Shown("A"));
    EXPECT_EQ(ScreenAlpha(), 1.0f);
    EXPECT_TRUE(Shown("Below")) << "the last screen is shown again";
    // With no window left, going back shows nothing more, so the count stays at the four showings
    // listed above.
    Lobby().OnBackWindow();
    EXPECT_EQ(Page::shown.size(), 4u);
}

TEST_F(Windows, AWindowBringsItsHeaderAndFooterAndHidesThoseItHasNot) {
    Lobby().ChangeWindow("Prefabs/Modals/A");
    EXPECT_TRUE(Shown("Top"));
    EXPECT_TRUE(Shown("Tabs"));
    Lobby().ChangeWindow("Prefabs/Modals/B");
    EXPECT_TRUE(Shown("Top"));
    EXPECT_FALSE(Shown("Tabs"));
    // Counts the children because a duplicate header with the same name would still pass the check
    // that "Top" is shown.
    const Handle<Object> headers =
        Shared<World>().FindScene(ui::SceneName::MAIN_SCENE)->Find("UIManager/Canvas/Headers");
    EXPECT_EQ(headers->ChildCount(), 1) << "one header for both windows";

    // Changing the screen closes the open window and empties the history, so the later step back
    // has nothing to reopen.
    Lobby().ChangeScreen(ui::ScreenName::INDIVIDUAL_SCREEN);
    EXPECT_FALSE(Shown("B"));
    EXPECT_EQ(ScreenAlpha(), 1.0f);
    Lobby().OnBackWindow();
    EXPECT_FALSE(Shown("B")) << "the history went with the screen change";
}

}  // namespace
}  // namespace quillora::test

namespace quillora::test {
namespace {

using StandaloneLobby = RuntimeTest;

TEST_F(StandaloneLobby, ALobbyLoadedOnItsOwnBringsUpTheAppFromItsFirstScene) {
    ASSERT_TRUE(Shared<World>().LoadScene(ui::SceneName::MAIN_SCENE));
    // The login scene does not have to be there as soon as the load returns, so frames run until
    // it appears. By then the base scene must be loaded and the main scene gone.
    EXPECT_TRUE(RunUntil([] { return Shared<World>().FindScene(ui::SceneName::LOGIN_SCENE) != nullptr; }));
    EXPECT_TRUE(Shared<World>().FindScene(ui::BASE_SCENE));
    EXPECT_FALSE(Shared<World>().FindScene(ui::SceneName::MAIN_SCENE));
}

}  // namespace
}  // namespace quillora::test
