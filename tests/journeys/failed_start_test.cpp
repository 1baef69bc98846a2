/*
 * Makes the server refuse the first "050008" request with a 503, then checks that the error dialog
 * leads back to the picker and that a second pick goes through.
 */
#include "lobby/sign_in_test.h"

namespace quillora::test {
namespace {

using FailedStart = SignInTest;

TEST_F(FailedStart, AnEpisodeStartThatTheServerFailsOffersThePickerAgain) {
    // No repeat count is given: the fault is used up by the first start, so the second can
    // succeed.
    app.Server().Inject({.target = "050008", .httpStatus = 503});
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    app.RunSeconds(0.5);
    app.Click("BtnSelect");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_item"); }));
    app.RunSeconds(0.5);
    app.Click("m_item");

    // The error dialog, and then the picker once more, not an empty screen.
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }));
    app.RunSeconds(0.5);
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_item"); })) << "the picker is back";
    app.RunSeconds(0.5);
    app.Click("m_item");
    EXPECT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); }, 30.0)) << "the second start went ahead";
    // One refused request and one from the second pick.
    EXPECT_EQ(Sent("050008"), 2u);
    log.TakeErrors();
}

}  // namespace
}  // namespace quillora::test
