#include <pugixml.hpp>

#include "platform/core/error.h"
#include "platform/core/text.h"
#include "server/drama/asset_pattern.h"
#include "server/server_test.h"

namespace quillora::server {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class ServerContent : public ServerTest {
protected:
    pugi::xml_document Manifest(int serial) {
        const Value descriptor =
            Send(fmt::format(R"([{{"id":"020007","drama_id":"7","serial":"{}"}}])", serial))["020007"][0];
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(Download(descriptor["url"], descriptor["key"])->body.c_str()));
        return document;
    }

    /// The [url, path, hash, key, kb] of a resource, found the way the app finds it.
    Value Resource(const std::string& name, int serial = 2) {
        const std::string query = fmt::format("string(//asset[@path='{}']/@hash)", name);
        const std::string hash = pugi::xpath_query(query.c_str()).evaluate_string(Manifest(serial));
        const Value records = Send(
            fmt::format(R"([{{"id":"020002","drama_id":7,"hash_list":["{0}","unknown","{0}"]}}])", hash))["020002"];
        EXPECT_EQ(records.size(), 1U);
        return records.at(0);
    }

    std::string Body(const Value& resource) { return Download(resource[0], resource[3])->body; }

    void EditDescription(const std::string& from, const std::string& to) const {
        const std::string text = ReadTextFile(test::Fixture("dramas/tiny/drama.json"));
        ASSERT_THAT(text, HasSubstr(from));
        WriteFile(options.dramaFolder / "drama.json", ReplaceAll(text, from, to));
    }

    std::string Refusal() const {
        try {
            const LocalServer second(options);
        } catch (const Error& error) {
            return error.what();
        }
        return "accepted";
    }
};

TEST_F(ServerContent, AChapterListsItsScriptItsSceneAndWhatItsPatternsMatch) {
    const pugi::xml_document manifest = Manifest(2);
    std::vector<std::string> paths;
    for (const auto& path :
         manifest.select_nodes("/manifest/episodes/episode[@id=2]/chapters/chapter[@id=1]/assets/asset/@path")) {
        paths.emplace_back(path.attribute().value());
    }
    EXPECT_THAT(paths, ElementsAre("bg/tower/top.txt", "scenes/main.xml", "scripts/stairs.txt"));
    EXPECT_STREQ(manifest.child("manifest").attribute("package").value(), "com.example.tiny");
    EXPECT_EQ(Body(Resource("bg/harbour.txt")), "harbour\n");
}

TEST_F(ServerContent, ServesTheScriptOfThePlayersReleaseAndLanguage) {
    EXPECT_EQ(Body(Resource("scripts/stairs.txt")), "The stairs.\n");
    EXPECT_EQ(Body(Resource("scripts/stairs.txt", 1)), "The old stairs.\n");
    Send(R"([{"id":"050007","language_id":"8"}])");
    EXPECT_EQ(Body(Resource("scripts/stairs.txt")), "階段。\n");
    EXPECT_EQ(Body(Resource("scripts/stairs.txt", 1)), "階段。\n");
    EXPECT_EQ(Body(Resource("scripts/lamp.txt")), "The lamp.\n");
    EXPECT_EQ(Send(R"([{"id":"020001","drama_id":"7"}])")["020001"]["episode_list"][1]["title"], "灯台守");
}

TEST_F(ServerContent, DownloadsNeedTheFilesOwnKeyAndNameNoPath) {
    const Value lamp = Resource("scripts/lamp.txt");
    EXPECT_EQ(lamp[3].get<std::string>().size(), 32U);
    EXPECT_EQ(lamp[4], 1);
    EXPECT_EQ(Download(lamp[0], lamp[3])->get_header_value("x-amz-meta-customhash"),
              "b7a910b8e21d9f8571ab8ae051fde6c0");
    EXPECT_EQ(Download(lamp[0], "")->status, 403);
    EXPECT_EQ(Download(lamp[0], Resource("scripts/stairs.txt")[3])->status, 403);
    for (const char* path : {"/objects/../drama.json", "/objects/%2e%2e%2fdrama.json", "/drama.json"}) {
        EXPECT_EQ(Download(server->Url() + path, lamp[3])->status, 404) << path;
    }
    EXPECT_EQ(Download(Send(R"([{"id":"010004"}])")["010004"]["dramas"][0]["image"], "")->body, "garden\n");

    server->Restart();
    EXPECT_EQ(Resource("scripts/lamp.txt"), lamp);
    server->Inject({.target = "scripts/lamp.txt", .cut = true});
    EXPECT_FALSE(Download(lamp[0], lamp[3]));
}

TEST_F(ServerContent, VersionsFollowTheTextsAndConstants) {
    const std::string fetch = R"([{"id":"070001"},{"id":"070002","language_id":"1"},{"id":"010006","version":""}])";
    const Value first = Send(fetch);
    EXPECT_EQ(first["070002"]["i18n"].size(), 5U);
    EXPECT_EQ(first["070002"]["version"], first["070001"][0]["version"]);
    EXPECT_EQ(first["010006"]["max_name_size"], "12");
    const std::string askAgain =
        ToJson(Value::array({{{"id", "010006"}, {"version", first["010006"]["constants_version"]}}}));
    EXPECT_TRUE(Send(askAgain)["010006"].empty());

    WriteFile(options.dramaFolder / "texts/en/more.json", R"({"BYE": "Goodbye"})");
    EditDescription("\"max_name_size\": 12", "\"max_name_size\": 9");
    server->Restart();
    EXPECT_NE(Send(fetch)["070001"][0]["version"], first["070001"][0]["version"]);
    EXPECT_EQ(Send(fetch)["070001"][1]["version"], first["070001"][1]["version"]);
    EXPECT_EQ(Send(askAgain)["010006"]["max_name_size"], "9");
}

TEST_F(ServerContent, ABadFolderIsRefusedWithTheFileAndPlace) {
    const struct {
        std::string from, to, complaint;
    } cases[] = {
        {"scripts/prologue.txt", "scripts/lost.txt", "assets/scripts/lost.txt: the file is missing"},
        {"bg/tower/*.txt", "bg/*.png", "assets/bg/*.png: no file matches"},
        {"ads/garden.txt", "../data/server.sqlite", "server.sqlite: the file lies outside"},
        {"\"iso\": \"ja\"", "\"iso\": \"de\"", "texts/de: the folder is missing"},
        {"\"serial\": 2,", "\"serial\": 2,,", "drama.json: line 4, column 15: this is not valid JSON"},
        {"\"serial\": 2", "\"serial\": 1", "archive/1: "},
        {"\"rubies\": 99", "\"rubies\": -1", "drama.json: episodes[1].chapters[0].paid_choices[1].rubies must be"},
        {"\"bonus\": {\"tickets\"", "\"bonus\": {\"tikets\"", "episodes[1].chapters[1].bonus.tikets is not one of"},
        {"\"id\": 102", "\"id\": 101", "episodes[1].id is used twice"},
        {"\"package\": \"com.example.tiny\",", "", "drama.json: package is missing"},
    };
    for (const auto& [from, to, complaint] : cases) {
        EditDescription(from, to);
        const std::string refusal = Refusal();
        EXPECT_THAT(refusal, HasSubstr(complaint));
        EXPECT_THAT(refusal, Not(HasSubstr("json.exception")));
    }
    EditDescription("Stairs", "Steps");
    WriteFile(options.dramaFolder / "texts/en/zz.json", R"({"HELLO": "Hi"})");
    EXPECT_THAT(Refusal(), HasSubstr("zz.json: HELLO has a different text"));
}

TEST(AssetPattern, MatchesNamesFoldersAndGlobs) {
    for (const char* pattern :
         {"bg/tower/top.png", "bg", "bg/tower/", "bg/t*", "bg/*/top.???", "**.png", "**/bg/**/*.png"}) {
        EXPECT_TRUE(MatchesAssetPattern(pattern, "bg/tower/top.png")) << pattern;
    }
    for (const char* pattern : {"b", "bg/tow", "tower", "bg/*.png", "bg?tower", "**.jpg", "bg/tower/top.png/x"}) {
        EXPECT_FALSE(MatchesAssetPattern(pattern, "bg/tower/top.png")) << pattern;
    }
}

}  // namespace
}  // namespace quillora::server
