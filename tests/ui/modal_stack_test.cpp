/*
 * Opens dialogs over the lobby and checks how they stack: which camera effect is on, which order
 * number each dialog holds, and what becomes of a dialog while another covers it. The tests open
 * dialogs through the lobby host, the message's own helper or the global scene manager, then let
 * time run so that the animations can finish before the state is read. A handle that turns false
 * is the sign that its dialog is gone.
 */
#include "platform/render/image_effects.h"
#include "ui/dialogs/modal_message.h"
#include "ui/lobby_test.h"
#include "ui/templates/template_paths.h"

namespace quillora::test {
namespace {

using ui::KSUIModal;
using ui::ModalMessage;

using ModalStack = LobbyTest;

/// Which of the interface camera's effects are on: "gray", "blur", both or "none".
std::string Overlay() {
    // The main scene has to be loaded and its camera has to carry both effects, for each lookup is
    // dereferenced at once.
    const Handle<Object> camera = Shared<World>().FindScene(ui::SceneName::MAIN_SCENE)->Find("UICamera");
    const bool gray = camera->GetComponent<ScreenOverlay>()->IsEnabled();
    const bool blur = camera->GetComponent<BlurEffect>()->IsEnabled();
    return gray && blur ? "gray blur" : gray ? "gray" : blur ? "blur" : "none";
}

/// The brightest channel of a pixel.
int Brightness(const Pixel& pixel) {
    return std::max({pixel.r, pixel.g, pixel.b});
}

TEST_F(ModalStack, AMessageOverTheLoadingSignBlursGreysAndGivesTheLowerOneBackWhenItCloses) {
    const Vec2 below = *ScreenCenterOf(*FindShownControl("Below"));
    // Taken before any dialog opens, as the reference for the dimmed pixel at the same spot.
    const Pixel plain = CaptureScreen().At(static_cast<int>(below.x), static_cast<int>(below.y));

    const Handle<ui::KSUIBase> loading = Lobby().ShowLoading(true);
    ASSERT_TRUE(loading);
    RunSeconds(0.1);
    Screenshot("modal_loading_fading_in");
    EXPECT_EQ(Overlay(), "gray");
    EXPECT_LT(Brightness(CaptureScreen().At(static_cast<int>(below.x), static_cast<int>(below.y))), Brightness(plain));

    int answers = 0;
    const Handle<ModalMessage> message = ModalMessage::Show("Saved.", [&] { ++answers; }, {});
    ASSERT_TRUE(message);
    RunSeconds(0.1);
    Screenshot("modal_message_bouncing_in");
    RunSeconds(0.3);
    Screenshot("modal_message_over_loading");
    EXPECT_EQ(Overlay(), "blur");
    // The covered sign is only deactivated, not destroyed, so its handle stays valid and it can
    // come back once the message closes.
    EXPECT_FALSE(loading->Owner().IsActiveSelf());
    EXPECT_EQ(loading->Order, 1);
    EXPECT_EQ(message->Order, 2);
    // Blurred: the yellow of the button below runs past its lower edge into the background.
    const Bitmap blurred = CaptureScreen();
    const Rect edge = *ScreenRectOf(*FindShownControl("Below"));
    // The samples lie 2 and 30 pixels below the button. In a sharp picture both would show plain
    // background; blur carries the button's red to the nearer one only.
    const Pixel nearEdge = blurred.At(static_cast<int>(edge.Center().x), static_cast<int>(edge.min.y) - 2);
    const Pixel far = blurred.At(static_cast<int>(edge.Center().x), static_cast<int>(edge.min.y) - 30);
    EXPECT_GT(nearEdge.r, far.r + 8);

    // The backdrop takes the press, and without "canBeClosed" does nothing with it.
    ClickAt(below);
    EXPECT_EQ(belowPresses, 0);
    EXPECT_TRUE(message);

    // A second press while it closes answers nothing more.
    const Vec2 ok = *ScreenCenterOf(*FindShownControl("ok"));
    ClickAt(ok);
    ClickAt(ok);
    RunSeconds(0.5);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(message);
    EXPECT_TRUE(loading->Owner().IsActiveSelf());
    EXPECT_EQ(Overlay(), "gray");

    loading->Hide();
    RunSeconds(0.5);
    EXPECT_FALSE(loading);
    EXPECT_EQ(Overlay(), "none");
    ClickAt(below);
    EXPECT_EQ(belowPresses, 1);
}

TEST_F(ModalStack, ABouncingDialogGrowsFromNothingAndHasItsOwnSizeAgainWhenItEnds) {
    // Starts at zero, so finding one at the end also proves that the callback ran.
    Vec3 scaleAtEnd{0.0f};
    // Declared before the call because the callback captures it by reference and reads the dialog
    // through it when the dialog ends.
    Handle<KSUIModal> message;
    message = Lobby().ShowModal<ModalMessage>(ui::ModalName::MODAL_MESSAGE(), {{"message", "Hello"}},
                                              [&](const ui::Params&) { scaleAtEnd = message->Owner().LocalScale(); });
    RunSeconds(0.05);
    EXPECT_GT(message->Owner().LocalScale().x, 0.0f);
    EXPECT_LT(message->Owner().LocalScale().x, 0.9f);
    RunSeconds(0.4);
    EXPECT_EQ(message->Owner().LocalScale(), Vec3(1.0f));
    ClickControl("ok");
    RunSeconds(0.1);
    EXPECT_LT(message->Owner().LocalScale().x, 1.0f) << "shrinking";
    RunSeconds(0.4);
    EXPECT_EQ(scaleAtEnd, Vec3(1.0f));
    EXPECT_FALSE(message);
}

TEST_F(ModalStack, MessagesGoToTheHostThatRegisteredLastAndToNoneOnceItsSceneIsGone) {
    ui::GlobalSceneManager::ShowMessageModal("From anywhere", "", {}, {}, false);
    RunSeconds(0.5);
    EXPECT_TRUE(FindComponent<ModalMessage>());
    ClickControl("ok");
    RunSeconds(0.5);

    // The switch takes the main scene out of the world, and the host that lived in it goes too.
    // This needs frames, hence the wait.
    ui::GlobalSceneManager::LoadScene(ui::SceneName::LOGIN_SCENE);
    EXPECT_TRUE(RunUntil([] { return !Shared<World>().FindScene(ui::SceneName::MAIN_SCENE); }));
    ui::GlobalSceneManager::ShowMessageModal("To nobody");
    // With no host left, a message is dropped and a loading sign comes back as an empty handle;
    // neither call throws.
    EXPECT_FALSE(ui::GlobalSceneManager::ShowLoading());
    RunSeconds(0.5);
    EXPECT_FALSE(FindComponent<ModalMessage>());
}

}  // namespace
}  // namespace quillora::test
