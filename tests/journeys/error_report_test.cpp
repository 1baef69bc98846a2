/*
 * Starts the app, logs a warning and an error, then makes a click listener throw, and counts what
 * reaches the server as "011005" requests. The sign-in must still open its first scene after the
 * throw, and the log must hold both errors.
 */
#include <gmock/gmock.h>

#include "lobby/sign_in_test.h"
#include "platform/core/error.h"
#include "platform/widgets/button.h"
#include "support/controls.h"

namespace quillora::test {
namespace {

using testing::HasSubstr;

using ErrorReports = SignInTest;

TEST_F(ErrorReports, AThrowingHandlerAndALoggedErrorAreEachReportedOnceAndTheAppRunsOn) {
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
    // Cleared so that the counts below start from zero.
    app.Server().ClearRequests();

    Log::Warning("a passing doubt");
    Log::Error("a lamp went out");
    ASSERT_TRUE(app.RunUntil([&] { return Sent("011005") == 1; }));
    EXPECT_THAT(app.Server().Requests("011005").front().batchJson,
                testing::AllOf(HasSubstr("a lamp went out"), HasSubstr(R"("error")")));

    // A listener of the real OK button that throws: the press still picks the language, and the sign-in goes on.
    const Handle<Object> ok = FindShownControl("BtnSelect");
    ASSERT_TRUE(ok);
    ok->GetComponent<Button>()->onClick.Connect(*ok->GetComponent<Button>(),
                                                [] { throw Error("the switch came off in my hand"); });
    ChooseLanguage(0, "English");
    ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
    // A second more gives a repeated report time to arrive, so that a size of two means one for
    // the logged error, one for the exception and none for the warning.
    app.RunSeconds(1.0);

    const std::vector<server::Request> reports = app.Server().Requests("011005");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_THAT(reports.back().batchJson,
                testing::AllOf(HasSubstr("the switch came off in my hand"), HasSubstr(R"("exception")")));
    EXPECT_THAT(log.TakeErrors(), testing::AllOf(HasSubstr("a lamp went out"), HasSubstr("the switch came off")));
}

}  // namespace
}  // namespace quillora::test
