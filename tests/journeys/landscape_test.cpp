/*
 * Turns a copy of the sample drama into a 1280 x 720 one and plays it once in each of two
 * languages, from the language dialog through the season list, the name, the first line and the
 * menu to the home and settings screens. The constructor prepares the drama before the app starts,
 * and the test then walks the screens in order, each step relying on the screen the last one left
 * open. At every stop the named controls must lie inside the window, also after it has been
 * resized.
 */
#include <gmock/gmock.h>

#include "driver/app_driver.h"
#include "episode/game_manager.h"
#include "lobby/menu/individual_screen.h"
#include "platform/core/error.h"
#include "platform/core/files.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"
#include "support/controls.h"

namespace quillora::test {
namespace {

// The index and title together name the row to click in the language list, as in "Item 1: 日本語", so
// they must agree. The last field is the text expected on the home screen once that language is
// chosen.
struct WideLanguage {
    int index;
    const char* title;
    const char* play;
};

/// A copy of the sample drama drawn for a wide screen, played on the app's own server in one language.
class WideDrama : public testing::TestWithParam<WideLanguage> {
protected:
    // Edits a copy in the app's own folder, so the sample that other tests use stays as it is.
    // This has to happen before Start(), which the test calls only after construction.
    WideDrama() {
        const Path drama = app.Folder() / "wide_drama";
        std::filesystem::copy(ProgramFolder() / "sample", drama, std::filesystem::copy_options::recursive);
        std::string description = ReadTextFile(drama / "drama.json");
        const std::string tall = R"("resolution": [720, 1280])";
        const size_t at = description.find(tall);
        // Without this stop the copy would stay portrait, and the test would fail later for a less
        // obvious reason.
        if (at == std::string::npos) {
            throw Error("the sample's drama.json no longer says {}", tall);
        }
        description.replace(at, tall.size(), R"("resolution": [1280, 720])");
        WriteFile(drama / "drama.json", description);
        app.options.dramaFolder = drama;
    }

    bool IsWide() const { return app.WindowSize().x > app.WindowSize().y; }

    /// Whether the named control lies wholly inside the window.
    bool InWindow(std::string_view name) const {
        // A control that is not shown, or has no screen rectangle, counts as outside. The edges
        // belong to the window: at 1280 wide, a right edge of 1280 passes and 1281 does not.
        const Handle<Object> control = FindShownControl(name);
        const std::optional<Rect> shown = control ? ScreenRectOf(*control) : std::nullopt;
        if (!shown) {
            return false;
        }
        const Rect& area = *shown;
        return area.min.x >= 0.0f && area.min.y >= 0.0f && area.max.x <= app.WindowSize().x &&
               area.max.y <= app.WindowSize().y;
    }

    // Members are built in this order and destroyed in reverse, so the recorder is there before
    // the app and outlives it.
    LogRecorder log;
    AppDriver app;
};

TEST_P(WideDrama, OpensWidePlaysTheFirstLineAndHasAWideHomeScreen) {
    const WideLanguage& language = GetParam();
    const std::string shot = fmt::format("wide_{}_", language.index);
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_dropdown"); }));
    EXPECT_TRUE(IsWide()) << "the window opens in the drama's shape";
    app.RunSeconds(0.5);
    app.Click("m_dropdown");
    app.Click(fmt::format("Item {}: {}", language.index, language.title));
    app.Click("BtnSelect");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_item"); }));
    app.RunSeconds(0.5);
    app.Screenshot(shot + "seasons");
    // The list fits the wide window, and what does not fit in it is reached by the wheel and by a drag.
    for (const char* part : {"m_title", "m_scroll"}) {
        EXPECT_TRUE(InWindow(part)) << part << " in " << app.WindowSize().x << " x " << app.WindowSize().y;
    }
    const Handle<ScrollRect> scroll = FindShownControl("m_scroll")->GetComponent<ScrollRect>();
    ASSERT_TRUE(scroll);
    const Rect view = *ScreenRectOf(scroll->Owner());
    // The content must be more than one unit taller than the view, or the wheel and the drag would
    // have nothing to move.
    EXPECT_GT(scroll->content->Size().y, scroll->ViewRect()->Size().y + 1.0f) << "three episodes overflow the view";
    app.TurnWheel(view.Center(), -3.0f);
    app.RunSeconds(0.5);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.99f) << "the wheel scrolled the list";
    app.Screenshot(shot + "seasons_scrolled");
    // Far more than the three steps down, to be sure of reaching the top again. The drag then
    // starts from a position near 1, and a value below 0.99 can only be its own doing.
    app.TurnWheel(view.Center(), 30.0f);
    app.RunSeconds(0.5);
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 0.99f);
    app.Drag(view.Center(), view.Center() + Vec2(0.0f, view.Size().y * 0.4f));
    app.RunSeconds(1.0);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.99f) << "a drag scrolled the list";
    app.Click("m_item");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); }, 30.0));
    app.RunSeconds(0.5);
    app.Screenshot(shot + "name");
    app.Click("m_okButton");
    // The text box may not exist yet; a missing text counts as empty, so the wait covers both
    // cases.
    ASSERT_TRUE(app.RunUntil([&] { return !app.TextOf("Context").value_or("").empty(); }));
    app.RunSeconds(2.0);
    app.Screenshot(shot + "first_line");
    EXPECT_TRUE(IsWide());
    // The story's menu is a portrait column taller than a wide window: it is drawn smaller, heading and Close whole.
    app.Click("BtnOnMenu");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnClose") && app.IsShown("BtnSeasons"); }));
    app.RunSeconds(0.5);
    for (const char* control : {"Heading", "BtnSeasons", "BtnClose"}) {
        EXPECT_TRUE(InWindow(control)) << control << " in " << app.WindowSize().x << " x " << app.WindowSize().y;
    }
    app.Screenshot(shot + "menu");

    episode::GameManager::Instance()->BackToHome();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }, 30.0));
    app.RunSeconds(0.5);
    EXPECT_TRUE(IsWide());
    EXPECT_THAT(app.Texts(), testing::Contains(language.play));
    // Uses EXPECT, not ASSERT, so that one button outside the window does not hide the others. It
    // is called at both window sizes.
    const auto buttonsInWindow = [&] {
        for (const char* button : {"BtnPlay", "BtnContinueGame", "BtnNewGame", "BtnGoSettings", "BtnExit"}) {
            EXPECT_TRUE(InWindow(button)) << button << " in " << app.WindowSize().x << " x " << app.WindowSize().y;
        }
    };
    buttonsInWindow();
    app.Screenshot(shot + "home");
    // A wider window that the player dragged keeps the menu whole.
    app.ResizeWindow(1600, 720);
    app.RunSeconds(0.2);
    buttonsInWindow();
    app.Screenshot(shot + "home_dragged");
    // Back to the drama's own size, which the settings screen is expected to show as "1280 x 720".
    app.ResizeWindow(1280, 720);
    app.RunSeconds(0.2);

    app.Click("BtnGoSettings");
    // Waits for the home screen to go as well, so the checks do not run while both screens are up.
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("InpNickName") && !app.IsShown("BtnPlay"); }));
    app.RunSeconds(0.4);
    for (const char* control :
         {"InpNickName", "CMBScreenResolutions", "CMBLangList", "TglBgm", "BtnTextBig", "BtnSaveSettings"}) {
        EXPECT_TRUE(InWindow(control)) << control;
    }
    const Dropdown& sizes = *FindComponent<lobby::IndividualScreen>()->ResolutionsDropDown;
    EXPECT_EQ(sizes.captionText->GetText(), "1280 x 720");
    // Every size on offer must be wider than high. In "1280 x 720" the separator is found at 4, so
    // the width is read from the first four characters and the height from position 7 on.
    EXPECT_TRUE(std::ranges::all_of(sizes.Options(), [](const DropdownOption& option) {
        const size_t by = option.text.find(" x ");
        return std::stoi(option.text.substr(0, by)) > std::stoi(option.text.substr(by + 3));
    }));
    app.Screenshot(shot + "settings");
}

// The suffix is English for index 0 and Japanese for any other, so a third language needs a name
// of its own here: GoogleTest wants them unique.
INSTANTIATE_TEST_SUITE_P(Languages, WideDrama,
                         testing::Values(WideLanguage{0, "English", "Play"}, WideLanguage{1, "日本語", "はじめる"}),
                         [](const auto& info) { return info.param.index == 0 ? "English" : "Japanese"; });

}  // namespace
}  // namespace quillora::test
