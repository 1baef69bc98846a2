/*
 * Plays story calls against a running server and compares short strings of the chapter, command,
 * tickets and variables that it then reports. StoryCall writes one call as JSON, After sends it in
 * one batch with two queries, and Upload builds a save on top of After. The steps of a test share
 * one server, so each expected string depends on the calls before it.
 */
#include "server/server_test.h"

namespace quillora::server {
namespace {

class ServerStory : public ServerTest {
protected:
    static std::string StoryCall(const std::string& code, int chapter, const std::string& more = "") {
        return fmt::format(R"({{"id":"{}","drama_id":"7","episode_id":"102","chapter_id":"{}","save_slot":"1"{}}})",
                           code, chapter, more);
    }

    /// Sends one story call, and answers "chapter:command tickets variables" as the same batch then tells them.
    std::string After(const std::string& code, int chapter, const std::string& more = "") {
        const Value reply =
            Send("[" + StoryCall(code, chapter, more) + R"(,{"id":"050001"},{"id":"050005","drama_id":"7"}])");
        // Without a save the reply is an empty list, so this must come before the [0] below.
        if (reply["050005"].empty()) {
            return "no save";
        }
        const Value& save = reply["050005"][0];
        // The save's data is JSON kept inside a string, so it is parsed a second time to reach its
        // variables.
        return fmt::format("{}:{} {} {}", ToJson(save["chapter_id"]), ToJson(save["command_id"]),
                           ToJson(reply["050001"]["ticket"]),
                           ToJson(Value::parse(save["data"].get<std::string>())["fvar"]));
    }

    std::string Upload(int chapter, int command, int trust) {
        return After(
            "050004", chapter,
            fmt::format(R"(,"point":"0","command_id":"{}","data":"{{\"fvar\":{{\"t\":{}}}}}")", command, trust));
    }
};

TEST_F(ServerStory, OnlyTheNextChapterCostsATicket) {
    EXPECT_EQ(After("050008", 1), "1:1 3 {}");
    EXPECT_EQ(Upload(1, 40, 5), R"(1:40 3 {"t":5})");
    EXPECT_EQ(After("050008", 1), R"(1:40 3 {"t":5})");
    EXPECT_EQ(After("050008", 3), R"(1:40 3 {"t":5})");
    // From chapter 1, the jump to 3 changed nothing; chapter 2 takes the tickets from 3 to 2, and
    // asking for it again is free.
    EXPECT_EQ(After("050008", 2), R"(2:1 2 {"t":5})");
    EXPECT_EQ(After("050008", 2), R"(2:1 2 {"t":5})");
    EXPECT_EQ(After("050008", 1), R"(2:1 2 {"t":5})");

    server->SetMoney({});
    EXPECT_EQ(StatusOf("[" + StoryCall("050008", 3) + "]"), 2);
    EXPECT_EQ(After("050019", 3), R"(3:1 0 {"t":5})");
}

TEST_F(ServerStory, ARestartSaysCommandZeroOnceAndBringsBackTheVariables) {
    After("050008", 1);
    Upload(1, 40, 5);
    EXPECT_EQ(After("050009", 1), "1:0 3 {}");
    Upload(1, 40, 6);
    After("050008", 2);
    Upload(2, 30, 9);
    // Chapter 2 was entered with t at 6, so that value returns and the uploaded 9 is dropped; this
    // reset costs a ticket, 2 to 1.
    EXPECT_EQ(After("050009", 2), R"(2:0 1 {"t":6})");
    EXPECT_EQ(After("050008", 2), R"(2:1 1 {"t":6})");
    EXPECT_EQ(After("050016", 2), R"(2:0 1 {"t":6})");
    EXPECT_EQ(StatusOf("[" + StoryCall("050009", 3) + "]"), 2);
}

TEST_F(ServerStory, ALateUploadUndoesNeitherATicketNorAReset) {
    After("050008", 1);
    After("050008", 2);
    EXPECT_EQ(Upload(1, 40, 5), "2:1 2 {}");
    EXPECT_EQ(After("050006", 2), "no save");
    EXPECT_EQ(Upload(2, 40, 5), "no save");
}

TEST_F(ServerStory, AChaptersBonusIsGivenOnce) {
    EXPECT_EQ(Send("[" + StoryCall("050017", 1) + "]")["050017"]["bonus"]["ruby"], 2);
    After("050006", 1);
    EXPECT_EQ(Send("[" + StoryCall("050017", 1) + "]")["050017"]["bonus"]["ruby"], 0);
    // A second grant of 2 would have left 14.
    EXPECT_EQ(Status()["ruby"], 12);
}

TEST_F(ServerStory, AnEditorsPlayIsAcceptedAndForgotten) {
    Send(R"([{"id":"050017","drama_id":"0","episode_id":"0","chapter_id":"1"},{"id":"050004","drama_id":"0"}])");
    EXPECT_TRUE(Send(R"([{"id":"050005","drama_id":"7"}])")["050005"].empty());
}

TEST_F(ServerStory, WhatWasAnsweredIsOnTheDiskAlready) {
    After("050008", 1);
    After("050008", 2);
    Upload(2, 30, 9);
    // A copy of the files of the running server is what a kill would leave.
    std::filesystem::copy(options.dataFolder, folder / "killed");
    options.dataFolder = folder / "killed";
    server = std::make_unique<LocalServer>(options);
    // Command 30 and 2 tickets show that both the upload and the ticket's price were in the copied
    // files.
    EXPECT_EQ(After("050008", 2), R"(2:30 2 {"t":9})");
}

}  // namespace
}  // namespace quillora::server
