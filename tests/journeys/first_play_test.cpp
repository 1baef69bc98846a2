#include <set>

#include <gmock/gmock.h>

#include "data/master/master_data_manager.h"
#include "engine/state/scene_state.h"
#include "episode/game_manager.h"
#include "episode/saves/save_files.h"
#include "gameui/screens/loading_ui.h"
#include "lobby/sign_in_test.h"
#include "platform/core/files.h"
#include "platform/widgets/text.h"
#include "support/pixels.h"

namespace quillora::test {
namespace {

constexpr std::int32_t SAMPLE_DRAMA = 1;
constexpr std::int32_t PROLOGUE = 101;
constexpr std::string_view FIRST_LINE = "Three flashes, then a pause.";

/// A new player's first minutes with the sample drama: language, episode, name, and the story.
class FirstPlay : public SignInTest {
protected:
    /// The line in the story's text box, as far as it has been typed.
    std::string Line() const { return app.TextOf("Context").value_or(""); }
    bool Shows(std::string_view words) const { return Line().find(words) != std::string::npos; }

    /// The player's tap on the story: the first finishes the typing of a line, the next goes on.
    void Tap() const {
        app.ClickAt(Vec2(360.0f, 640.0f));
        app.RunSeconds(1.0);
    }

    static std::string Stage() { return engine::SceneStateManager::GetState().ToJson(); }
};

TEST_F(FirstPlay, AColdStartDownloadsThePrologueBehindABarAndASecondStartPlaysItFromTheCache) {
    // The first episode of the picker is the prologue.
    PickTheFirstEpisode("first_play_seasons");
    ASSERT_FALSE(HasFatalFailure());

    // The chapter's files come down behind the loading window, whose figures move.
    std::set<std::string> percentages;
    ASSERT_TRUE(app.RunUntil([&] {
        if (const auto percent = app.TextOf(gameui::LoadingUI::PERCENT_TEXT)) {
            percentages.insert(*percent);
        }
        return app.IsShown("m_inputField");
    }));
    EXPECT_GE(percentages.size(), 3u) << "the bar moved while the assets came";
    EXPECT_EQ(Sent("050008"), 1u);
    EXPECT_EQ(Sent("020002"), 2u) << "one for the pictures of the picker, one for the chapter's files";

    // The player keeps the offered name; then the first line is typed out over the stage.
    app.RunSeconds(0.5);
    app.Screenshot("first_play_name");
    app.Click("m_okButton");
    ASSERT_TRUE(app.RunUntil([&] { return Shows(FIRST_LINE); }));
    app.RunSeconds(2.0);
    app.Screenshot("first_play_first_line");

    // The manifest is kept encrypted.
    const data::DramaMasterDataPtr drama = data::MasterDataManager::Instance()->GetDramaMasterData(SAMPLE_DRAMA);
    ASSERT_TRUE(drama);
    const data::ManifestData* descriptor = drama->GetManifestData(drama->Serial);
    ASSERT_TRUE(descriptor);
    const std::optional<Path> cached = episode::SaveFiles::GetDramaManifestPath(drama->PackageName, descriptor->hash);
    ASSERT_TRUE(cached && std::filesystem::exists(*cached));
    EXPECT_EQ(ReadTextFile(*cached).find("<manifest"), std::string::npos);
    // The store served it once, for the picker, and the play read it from the cache.
    EXPECT_EQ(Sent("/objects/" + descriptor->hash), 1u);
    EXPECT_GE(Sent("/objects/"), 6u);

    // A few lines on, the app is closed mid-chapter. The next start skips the picker and comes back to the same
    // line, stage and variables, with nothing fetched again.
    for (int tap = 0; tap < 4; ++tap) {
        Tap();
    }
    ASSERT_TRUE(app.RunUntil([&] { return !Line().empty() && !Shows(FIRST_LINE); }));
    app.RunSeconds(1.0);
    const std::string line = Line();
    const std::string stage = Stage();
    app.Server().ClearRequests();
    app.Restart();
    ASSERT_TRUE(app.RunUntil([&] { return Line() == line; }, 30.0)) << "expected the line: " << line;
    EXPECT_EQ(Stage(), stage);
    EXPECT_FALSE(app.IsShown("m_item")) << "the picker is skipped once an episode was chosen";
    EXPECT_EQ(Sent("020002"), 0u);
    EXPECT_EQ(Sent("/objects"), 0u);
    EXPECT_TRUE(episode::SaveFiles::ExistsSaveData(SAMPLE_DRAMA, PROLOGUE, 1));
    app.Screenshot("first_play_resumed");
}

/// The share of the pixels in rows [from, to) of the screen that show more than black.
double LitShare(const Bitmap& screen, int from, int to) {
    size_t lit = 0;
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            const Pixel& pixel = screen.At(x, y);
            lit += std::max({pixel.r, pixel.g, pixel.b}) > 8 ? 1 : 0;
        }
    }
    return static_cast<double>(lit) / static_cast<double>(std::max(1, (to - from) * screen.Width()));
}

TEST_F(FirstPlay, FromThePickedEpisodeToTheNameDialogTheScreenIsNeverBlackForLong) {
    PickTheFirstEpisode("first_play_picked");
    ASSERT_FALSE(HasFatalFailure());

    // Frame by frame: the picker and its spinner, the loading window and its bar, the fade, the stage.
    int blackFrames = 0;
    int longestBlack = 0;
    ASSERT_TRUE(app.RunUntil(
        [&] {
            const Bitmap screen = CaptureScreen();
            blackFrames = LitShare(screen, 0, screen.Height()) < 0.01 ? blackFrames + 1 : 0;
            longestBlack = std::max(longestBlack, blackFrames);
            return app.IsShown("m_inputField");
        },
        30.0));
    // The fade from the loading window to the stage passes through black for a moment; more is a bare screen.
    EXPECT_LE(longestBlack, 30) << "frames of black in a row, at 60 a second";

    // The name is asked for over the story's first picture: above the dialog the ferry's night shows.
    app.RunSeconds(0.5);
    const Bitmap screen = app.Screenshot("first_play_name_over_the_stage");
    EXPECT_GT(LitShare(screen, screen.Height() * 4 / 5, screen.Height()), 0.5);
}

}  // namespace
}  // namespace quillora::test
