/*
 * Tests the functions behind the debug overlay by calling them directly, with no overlay on the
 * screen. They turn plain values into the overlay's text, smooth the frame time, name parsed
 * commands and add up the sizes of a chapter's cached files. Only the last of these needs files,
 * which the test writes into the cache first.
 */
#include "devtools/debug/debug_overlay.h"

#include <gtest/gtest.h>

#include "content/resources/asset_paths.h"
#include "engine/script/command_parser.h"
#include "platform/core/files.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using namespace devtools;

using DebugOverlay = RuntimeTest;

TEST_F(DebugOverlay, WritesItsLinesAndShowsZeroBeforeTheFirstFrame) {
    DebugOverlayInfo info{.deltaTime = 1.0f / 60.0f,
                          .commandId = 3,
                          .commandCount = 40,
                          .serial = "b17",
                          .chapterId = 2,
                          .chapterNum = 5,
                          .size = 12999};
    // A sixtieth of a second is 16.67 ms, shown as 16.7. The size is cut and not rounded: 12999
    // bytes give 12KB.
    EXPECT_EQ(DebugOverlayText(info), "16.7 ms (60 fps)\ncmd : 3/40\nBUILD : b17\nchap : 2/5\nUsed Assets : 12KB");
    // A frame time of zero gives 0 fps instead of a division by zero. The command id alone starts
    // at 1.
    EXPECT_EQ(DebugOverlayText({}), "0.0 ms (0 fps)\ncmd : 1/0\nBUILD : \nchap : 0/0\nUsed Assets : 0KB");
    // The result moves a tenth of the way to the new time: 0 + 0.1 * 0.5 = 0.05.
    EXPECT_FLOAT_EQ(SmoothFrameTime(0.0f, 0.5f), 0.05f);
}

TEST_F(DebugOverlay, LabelsCommandsByTheirExactClass) {
    // The choice block becomes three commands, its start, the option "Go" and its end, so with
    // four commands before it and the jump label after it there are eight.
    const engine::Script script =
        engine::CommandParser::Parse("(Mio)Hi\n@Mio enter(x:1)\nbgm(rain)\nwait(1)\nchoice\n{\nGo\n}\njump_label(a)");
    std::vector<std::string> keys;
    for (const auto& command : script.Commands()) {
        keys.push_back(GetKey(*command));
    }
    // Must stop the test on failure, since the lines below reach up to index 7.
    ASSERT_EQ(keys.size(), 8u);
    EXPECT_EQ(
        std::vector<std::string>(keys.begin(), keys.begin() + 7),
        (std::vector<std::string>{"content", "@Mio\nenter", "bgm", "wait", "choice start", "choice", "choice end"}));
    // A command without a label of its own gets a text that contains its class name; the rest of
    // that text is left open.
    EXPECT_NE(keys[7].find("JumpLabelCommand"), std::string::npos);
}

TEST_F(DebugOverlay, CountsTheChapterAssetsUnderTheirCachedNamesVideosIncluded) {
    const std::string package = "com.example.drama";
    WriteFile(*content::PackageAssetPath(package, "aa11"), std::string(1500, 'a'));
    WriteFile(*content::PackageAssetPath(package, content::StoredAssetName("Video/intro.mp4", "cc33")),
              std::string(2500, 'v'));
    const std::vector<LocalServerAsset> assets = {
        {"Scripts/one.txt", "aa11"}, {"Video/intro.mp4", "cc33"}, {"Art/missing.png", "dd44"}};
    // 1500 + 2500 bytes. The third asset has no file and adds nothing, and does not make the count
    // fail.
    EXPECT_EQ(ChapterAssetsSize(package, assets), 4000);
    // A package name that leads out of the cache folder counts as 0, even with the same assets.
    EXPECT_EQ(ChapterAssetsSize("../elsewhere", assets), 0);
}

}  // namespace
}  // namespace quillora::test
