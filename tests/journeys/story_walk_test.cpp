/*
 * Plays the sample story to its end with WalkTheStory and checks where the walk stopped and what
 * it met. The callback tallies the moments by kind, and a kind that never occurred reads as 0 from
 * the map, so it fails its minimum.
 */
#include "driver/story_walk.h"

#include <gmock/gmock.h>

namespace quillora::test {
namespace {

constexpr std::int32_t LAST_EPISODE = 103;
constexpr std::int32_t ITS_LAST_CHAPTER = 3;

using StoryWalk = AppTest;

TEST_F(StoryWalk, TheSampleCanBePlayedToItsEnd) {
    std::map<WalkMoment, int> moments;
    const WalkProgress progress =
        WalkTheStory(app, 7, {.onMoment = [&](WalkMoment moment, const WalkProgress&) { ++moments[moment]; }});
    app.Screenshot("story_walk_end");

    EXPECT_TRUE(progress.reachedEnd) << progress.ToString();
    EXPECT_EQ(progress.episodesFinished, 3) << "the prologue and both episodes";
    EXPECT_EQ(progress.episodeId, LAST_EPISODE);
    EXPECT_EQ(progress.chapterId, ITS_LAST_CHAPTER);
    EXPECT_GE(moments[WalkMoment::ChapterEnd], 5) << "every chapter but the episodes' last leads on";
    // Choices and purchases are summed, so 4 and 2 pass just as 6 and 0 do.
    EXPECT_GE(moments[WalkMoment::Choice] + moments[WalkMoment::Purchase], 6);
    EXPECT_GE(moments[WalkMoment::Download], 1) << "the first chapter's files came behind the loading window";
}

}  // namespace
}  // namespace quillora::test
