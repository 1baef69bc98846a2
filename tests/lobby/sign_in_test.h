#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "driver/app_driver.h"
#include "server/local_server.h"

namespace quillora::test {

/// The whole app on the driver's own server, which records what the app sends. It is not started until the test has
/// set up what it needs.
class SignInTest : public testing::Test {
protected:
    SignInTest() { app.Server(); }

    /// How many requests carried that operation code, or went to that path.
    size_t Sent(std::string_view target) { return app.Server().Requests(target).size(); }

    /// How often the sign-in has handed over to the drama since the test began.
    int FirstSceneOpenings() const {
        return static_cast<int>(std::ranges::count_if(
            log.Entries(), [](const LogEntry& entry) { return entry.message.starts_with("commands.Count"); }));
    }

    bool LanguageDialogShown() const { return app.IsShown("m_dropdown"); }

    /// Picks a language in the first-run dialog by real clicks: open the list, the row, then OK.
    void ChooseLanguage(int index, std::string_view title) const {
        app.Click("m_dropdown");
        app.Click(fmt::format("Item {}: {}", index, title));
        app.Click("BtnSelect");
    }

    /// A first start up to the click on the picker's first episode, in the language that the dialog offers first. A
    /// screenshot of the picker is taken when it is named.
    void PickTheFirstEpisode(const std::string& screenshot = "") {
        app.Start();
        ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
        app.RunSeconds(0.5);
        app.Click("BtnSelect");
        ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_item"); }));
        app.RunSeconds(0.5);
        if (!screenshot.empty()) {
            app.Screenshot(screenshot);
        }
        app.Click("m_item");
    }

    LogRecorder log;
    AppDriver app;
};

}  // namespace quillora::test
