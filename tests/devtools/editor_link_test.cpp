/*
 * Checks the editor's message link command by command, without a running app: each message goes in
 * as JSON text, and the reply, if there is one, comes back from the same call. The fixture builds
 * a story scene with the stage modules, a game manager and its engine, because the commands read
 * and change the scene state that these share. The tests pin the exact reply texts, the line
 * between failures that are answered, logged or thrown, and the listing of script commands and
 * assets. A test that sets a resource provider must take it away again, as the provider is held
 * outside the fixture.
 */
#include <gtest/gtest.h>

#include "content/resources/game_res_provider.h"
#include "devtools/editor/editor_interact_manager.h"
#include "devtools/editor/editor_res_provider.h"
#include "engine/command_engine.h"
#include "engine/modules/background_module.h"
#include "engine/modules/camera_module.h"
#include "engine/modules/canvas_module.h"
#include "engine/modules/character_module.h"
#include "engine/modules/small_modules.h"
#include "engine/modules/sound_module.h"
#include "engine/modules/ui_module.h"
#include "engine/state/scene_state.h"
#include "episode/game_manager.h"
#include "platform/codec/json.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/files.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using namespace engine;
using devtools::EditorInteractManager;

/// The editor link on a story scene with the scene-state manager, the stage modules and the play's engine.
class EditorLink : public RuntimeTest {
protected:
    // The stage modules are added before the game manager, and the engine is read only after
    // LoadComponents. The last frame lets the new components run once before a test sends its
    // first message.
    EditorLink() {
        Object& stage = Object::Create("Story");
        stage.AddComponent<SceneStateManager>();
        stage.AddComponent<CameraModule>();
        stage.AddComponent<BackgroundModule>();
        stage.AddComponent<CanvasModule>();
        stage.AddComponent<CharacterModule>();
        stage.AddComponent<CommonModule>();
        stage.AddComponent<SoundModule>();
        stage.AddComponent<SteamModule>();
        stage.AddComponent<UIModule>();
        stage.AddComponent<VideoModule>();
        Object::Create("Wrap");
        game = Object::Create("GameManager").AddComponent<episode::GameManager>();
        game->LoadComponents();
        engine = game->Engine();
        link = Object::Create("EditorInteractManager").AddComponent<EditorInteractManager>();
        RunFrames(1);
    }

    // The result has three forms: nullopt when nothing answers, an empty text when a command
    // answers but the message has no usable id, and otherwise the full reply.
    std::optional<std::string> Send(const Json& message) { return link->InstantMessage(message.ToJson()); }

    Handle<episode::GameManager> game;
    Handle<CommandEngine> engine;
    Handle<EditorInteractManager> link;
};

TEST_F(EditorLink, RepliesInItsFrameOnlyToATextId) {
    struct Case {
        Json message;
        std::optional<std::string> reply;
    };
    // Replies are compared as whole texts, spaces included, because a result is put in as it
    // stands: Pong carries no quotes. The id 7 given as a number counts like a missing or empty
    // one. Command names are case sensitive, so ping is unknown.
    const std::vector<Case> cases = {
        {Json::Map({{"cmd_", "Ping"}, {"requestID", "7"}}),
         R"({ "requestID" : "7", "success" : true, "result" : Pong })"},
        {Json::Map({{"cmd_", "Ping"}}), ""},
        {Json::Map({{"cmd_", "Ping"}, {"requestID", 7}}), ""},
        {Json::Map({{"cmd_", "GetCanvasTypes"}, {"requestID", "c"}}),
         R"({ "requestID" : "c", "success" : false, "error" : "Canvas not loaded" })"},
        {Json::Map({{"cmd_", "Ping"}, {"requestID", ""}}), ""},
        // Commands that do not answer, unknown commands and messages without a command give no reply at all.
        {Json::Map({{"cmd_", "Next"}, {"requestID", "n"}}), std::nullopt},
        {Json::Map({{"cmd_", "ping"}, {"requestID", "n"}}), std::nullopt},
        {Json::Map({{"requestID", "n"}}), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(c.message), c.reply) << c.message.ToJson();
    }
}

TEST_F(EditorLink, EscapesAQuoteInTheRequestId) {
    // Written into the reply without escaping, this id would end after the letter a and go on with
    // a success of true and a key x. Escaped, it comes back whole as one string.
    const std::string id = R"(a", "success" : true, "x" : "y)";
    const std::optional<std::string> reply = Send(Json::Map({{"cmd_", "GetCanvasTypes"}, {"requestID", id}}));
    ASSERT_TRUE(reply);
    const Json parsed = Json::Parse(*reply);
    EXPECT_EQ(parsed.GetString("requestID"), id);
    // The fallback is true, so a reply without the field fails here just as a wrong value does.
    EXPECT_FALSE(parsed.GetBool("success", true));
    EXPECT_FALSE(parsed.Has("x"));
}

TEST_F(EditorLink, RefusesMalformedMessagesWithoutCrashing) {
    // Text that is not JSON is the one case here that does not throw: it is logged together with
    // the message and gets no reply.
    EXPECT_EQ(link->InstantMessage("{not json"), std::nullopt);
    EXPECT_NE(log.TakeErrors().find("Error: invalid messaage: {not json"), std::string::npos);
    // JSON that is no object, and a command that is no text, fail to the caller.
    EXPECT_THROW(link->InstantMessage("[1,2]"), Error);
    // The command name must be text, so the number 5 throws, whereas a name that is merely unknown
    // is passed over in silence.
    EXPECT_THROW(link->InstantMessage(R"({"cmd_":5})"), Error);
    // The sign @ is outside the Base64 alphabet, so the decoding fails before any manifest is
    // stored.
    EXPECT_THROW(Send(Json::Map({{"cmd_", "LoadManifestBase64"}, {"manifest", "@@@"}})), Error);
}

TEST_F(EditorLink, ReadsArgumentsOnlyOfTheirOwnKind) {
    EditorInteractManager::MessageObject message;
    message.args = {{"episode", "3"}, {"chapter", 4}, {"big", std::string("5000000000")}, {"flag", true}};
    // The type of the fallback decides which kind is accepted. The episode is the text "3" and is
    // not converted, so the whole-number fallback 1 comes back.
    EXPECT_EQ(message.GetArg("episode", 1), 1);
    EXPECT_EQ(message.GetArg("chapter", 1), 4);
    // The same rule the other way round: chapter holds the number 4, so asking for text gives the
    // empty fallback and not "4".
    EXPECT_EQ(message.GetArg("chapter", ""), "");
    EXPECT_EQ(message.GetArg("flag", false), true);
    // HasArg asks only whether the name is present, whatever kind of value it holds.
    EXPECT_TRUE(message.HasArg("big"));
    EXPECT_FALSE(message.HasArg("command"));
}

TEST_F(EditorLink, ParsesAScriptWithNestedChoicesAndConditions) {
    // A choice with two options, the first of which holds a condition around one function call.
    // The @if(k) after Stay belongs to that option and adds no command of its own.
    const std::string script = "@Mio speak(v1)\nchoice\n{\nStay @if(k)\n{\nif(a == 1)\n{\nbgm(rain)\n}\n}\nLeave\n}\n";
    const std::optional<std::string> reply = Send(Json::Map(
        {{"cmd_", "ParseScript"}, {"requestID", "p"}, {"textBase64", EditorInteractManager::ToBase64(script)}}));
    ASSERT_TRUE(reply);
    const Json parsed = Json::Parse(*reply);
    ASSERT_TRUE(parsed.GetBool("success"));
    const Json::Items& commands = parsed.GetArray("result");
    std::vector<std::string> classes;
    // Each command is written as an object whose first key is its class name, with the fields
    // under that key.
    for (const Json& command : commands) {
        classes.push_back(command.AsMap().front().first);
    }
    // Nested blocks are listed flat, in script order: start, option, the contents of that option,
    // next option, end. The opening braces add no entries.
    EXPECT_EQ(classes, (std::vector<std::string>{"CharacterCommand", "ChoiceStartCommand", "ChoiceCommand",
                                                 "ConditionStartCommand", "ConditionCommand", "FuncCommand",
                                                 "ConditionEndCommand", "ChoiceCommand", "ChoiceEndCommand"}));
    // Fields come along, and the nested blocks are written inside their starts.
    const Json& choice = commands[1].At("ChoiceStartCommand");
    // The two choices are Stay and Leave. The Ids count from 1, so the choice's end, the ninth and
    // last command, has the Id 9 although it stands at index 8 of the list.
    EXPECT_EQ(choice.GetArray("choices").size(), 2u);
    EXPECT_EQ(choice.At("choiceEnd").GetInt32("Id"), 9);
    EXPECT_EQ(commands[3].At("ConditionStartCommand").GetArray("conditions").size(), 1u);
    EXPECT_EQ(commands[5].At("FuncCommand").GetString("Name"), "bgm");

    // With neither a text nor a URL the command still succeeds and lists nothing; only a URL that
    // cannot be read is a failure.
    EXPECT_EQ(Send(Json::Map({{"cmd_", "ParseScript"}, {"requestID", "e"}})),
              R"({ "requestID" : "e", "success" : true, "result" : [] })");
    EXPECT_EQ(Send(Json::Map({{"cmd_", "ParseScript"}, {"requestID", "m"}, {"url", "Scripts/missing.txt"}})),
              R"({ "requestID" : "m", "success" : false, "error" : "unable to read file" })");
}

TEST_F(EditorLink, ParsesAScriptResourceByUrl) {
    const Path file = folder.Root() / "one.txt";
    WriteFile(file, "(Mio)Hi\nwait(1)\n");
    content::ResourcesProvider::SetProvider(std::make_shared<content::GameResProvider>());
    const std::optional<std::string> reply =
        Send(Json::Map({{"cmd_", "ParseScript"}, {"requestID", "u"}, {"url", file.string()}}));
    ASSERT_TRUE(reply);
    // The spoken line and the wait are one command each.
    EXPECT_EQ(Json::Parse(*reply).GetArray("result").size(), 2u);

    // An "asset" counts only as a resource of the play's manifest; one that it lacks leaves no URL at all. The
    // editor's provider reads the path itself, wherever the manifest would put the file.
    content::ResourcesProvider::SetProvider(std::make_shared<devtools::EditorResProvider>());
    // The URL sent along names a file that does not exist, so a successful answer can only have
    // come through the asset.
    const auto parsed = [&](const std::string& asset) {
        const std::optional<std::string> answer = Send(
            Json::Map({{"cmd_", "ParseScript"}, {"requestID", "a"}, {"asset", asset}, {"url", "scripts/none.txt"}}));
        return answer ? Json::Parse(*answer) : Json();
    };
    EXPECT_EQ(parsed(file.string()).GetString("error"), "unable to read file") << "without a manifest";
    // The manifest lists the file under the very path that was refused a moment ago. The request
    // stays the same, so the manifest alone makes the difference.
    game->SetManifest(
        episode::QuilloraManifest::Parse(R"(<manifest><episodes><episode id="1"><assets><asset hash="h" path=")" +
                                         file.string() + R"("/></assets></episode></episodes></manifest>)"));
    EXPECT_EQ(parsed(file.string()).GetArray("result").size(), 2u);
    EXPECT_EQ(parsed("scripts/other.txt").GetString("error"), "unable to read file");
    // The provider is shared by the whole process and would otherwise stay in place for the tests
    // that follow.
    content::ResourcesProvider::SetProvider(nullptr);
}

TEST_F(EditorLink, ListsTheAssetsOfAScriptAndItsCanvasOnce) {
    const Path canvasFile = folder.Root() / "scene.xml";
    // The include names this file relative to the canvas that holds it, while the asset list gives
    // its full path. The script does not name the lamp, and the lamp's picture is not expected in
    // the list.
    WriteFile(folder.Root() / "more.xml", R"(<canvas><node name="lamp"><image path="art/lamp.png"/></node></canvas>)");
    WriteFile(canvasFile, R"(<canvas w="720" h="1280">
  <include path="more.xml"/>
  <layer name="middle" camera="character" influence="1"/>
  <node name="sign" layer="middle"><image path="art/sign.png" w="200" h="200"/></node>
  <node name="hall" layer="middle"><image path="art/hall.png" w="720" h="1280"/></node>
</canvas>)");
    content::ResourcesProvider::SetProvider(std::make_shared<content::GameResProvider>());
    // The sign speaks v1 twice, but v1 is listed once. The names hall and only are no assets
    // themselves: the hall appears through the picture of its canvas node, and background_anim
    // adds nothing.
    const std::string script =
        "@sign speak(v1)\n@sign speak(v1)\nbgm(rain)\nbackground_anim(only)\n"
        "background(hall)\nvideo(intro.mp4)\n(Mio)Hi\n";
    const auto ask = [&](const std::string& canvasURL) {
        return Send(Json::Map({{"cmd_", "GetAssetsList"},
                               {"requestID", "g"},
                               {"scriptBase64", EditorInteractManager::ToBase64(script)},
                               {"canvasURL", canvasURL}}));
    };
    const std::optional<std::string> reply = ask(canvasFile.string());
    const std::optional<std::string> missing = ask((folder.Root() / "none.xml").string());
    // Both replies are fetched before the provider is removed, and the removal comes before the
    // first assertion that could leave the test early.
    content::ResourcesProvider::SetProvider(nullptr);
    ASSERT_TRUE(reply);
    std::vector<std::string> assets;
    // The parsed reply is kept in a variable because the loop walks an array inside it; a
    // temporary could be gone before the first item is read.
    const Json parsed = Json::Parse(*reply);
    for (const Json& item : parsed.GetArray("result")) {
        assets.push_back(item.AsString());
    }
    // The canvas's includes come after the nodes' resources, then the canvas itself.
    EXPECT_EQ(assets, (std::vector<std::string>{"v1", "rain", "intro.mp4", "art/sign.png", "art/hall.png",
                                                (folder.Root() / "more.xml").string(), canvasFile.string()}));
    EXPECT_EQ(missing, R"({ "requestID" : "g", "success" : false, "error" : "Canvas not found" })");
    // A request with neither script nor canvas is refused with its own error, unlike ParseScript,
    // which answers such a request with an empty list.
    EXPECT_EQ(Send(Json::Map({{"cmd_", "GetAssetsList"}, {"requestID", "g"}})),
              R"({ "requestID" : "g", "success" : false, "error" : "Invalid args" })");
}

TEST_F(EditorLink, SceneStateGoesOutAndComesBack) {
    // This is a reference into the manager, so the two lines below change the state that
    // GetSceneState reads.
    State& wanted = SceneStateManager::GetState();
    wanted.Permanent<UIModule::PermanentState>().text = "Before";
    wanted.Permanent<SoundModule::PermanentState>().ambient = "wind";
    const std::optional<std::string> reply = Send(Json::Map({{"cmd_", "GetSceneState"}, {"requestID", "s"}}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(Json::Parse(*reply).At("result").ToJson(), wanted.ToJson());

    // Until now the state was only wanted; this puts it on the stage, where GetAppliedSceneState
    // can read it.
    SceneStateManager::ApplyState(engine);
    // An answer that is missing turns into an empty JSON value, so the comparisons below fail
    // instead of reading through an empty optional.
    const auto applied = [&] {
        const std::optional<std::string> text = Send(Json::Map({{"cmd_", "GetAppliedSceneState"}, {"requestID", "a"}}));
        return text ? Json::Parse(*text).At("result") : Json();
    };
    const Json before = applied();
    EXPECT_EQ(before.At("permanent").At("ui").GetString("text"), "Before");

    // The play goes on and changes the stage; the saved text, sent as a JSON object, puts it back.
    State later;
    later.Permanent<UIModule::PermanentState>().text = "After";
    SceneStateManager::ApplyState(engine, later);
    // The stage must really have changed first, or the restore below would pass without doing
    // anything.
    ASSERT_NE(applied(), before);
    EXPECT_EQ(Send(Json::Map({{"cmd_", "ApplySceneState"}, {"state", before}, {"force", true}})), std::nullopt);
    EXPECT_EQ(applied(), before);

    // A state that is no scene-state JSON fails to the caller.
    EXPECT_THROW(Send(Json::Map({{"cmd_", "ApplySceneState"}, {"state", "[]"}})), Error);
}

TEST_F(EditorLink, EditsOneSceneStateValueByItsPath) {
    SceneStateManager::GetState().Permanent<UIModule::PermanentState>().text = "Before";
    SceneStateManager::GetState().Permanent<SoundModule::PermanentState>().ambient = "wind";
    State state;
    // The state passed in is new, yet its ambient comes out as wind: the edit starts from the
    // manager's state and sets the one value on top, leaving the manager's own state as it was.
    EditorInteractManager::SetStateValue("permanent.ui.text", std::string("After"), state, true);
    EXPECT_EQ(state.Permanent<UIModule::PermanentState>().text, "After");
    EXPECT_EQ(state.Permanent<SoundModule::PermanentState>().ambient, "wind");
    // The value has to suit the field at the end of the path, here a truth value for bgmLoop.
    EditorInteractManager::SetStateValue("permanent.sound.bgmLoop", false, state, true);
    EXPECT_FALSE(state.Permanent<SoundModule::PermanentState>().bgmLoop);

    // A path that is not there, or a value of no kind, changes nothing.
    State untouched;
    // The text Mine differs from the manager's Before, so the check also shows that a failed path
    // does not refill the caller's state from the manager.
    untouched.Permanent<UIModule::PermanentState>().text = "Mine";
    EditorInteractManager::SetStateValue("permanent.ui.missing", std::string("x"), untouched, true);
    EXPECT_EQ(untouched.Permanent<UIModule::PermanentState>().text, "Mine");
    EditorInteractManager::SetStateValue("permanent.ui.text", EditorInteractManager::Value(), state, true);
    // The text is Before and no longer After, because the calls since then went back to the
    // manager's state, which the first edit did not touch.
    EXPECT_EQ(state.Permanent<UIModule::PermanentState>().text, "Before");
}

TEST_F(EditorLink, ApplyingSceneStateWithoutAPlayFailsToTheCaller) {
    Destroy(Handle<Component>(engine));
    // The removal gets a frame to take effect, so the command finds no engine to apply the state
    // to.
    RunFrames(1);
    EXPECT_THROW(Send(Json::Map({{"cmd_", "ApplySceneState"}, {"state", R"({"permanent":{}})"}})), Error);
}

TEST_F(EditorLink, PauseStopsGameTimeAndOnKeyTracksTheModifiers) {
    // Pause without an argument means to pause; going on again takes an explicit paused of false.
    Send(Json::Map({{"cmd_", "Pause"}}));
    RunFrames(1);
    EXPECT_EQ(Clock::TimeScale(), 0.0f);
    Send(Json::Map({{"cmd_", "Pause"}, {"paused", false}}));
    RunFrames(1);
    EXPECT_EQ(Clock::TimeScale(), 1.0f);

    EXPECT_FALSE(EditorInteractManager::ShiftButton());
    // OnKey takes the other fields of the message as key names, so the requestID is logged as an
    // unknown key while shift still takes effect. Keys that are not named, such as ctrl, keep
    // their value.
    Send(Json::Map({{"cmd_", "OnKey"}, {"requestID", "k"}, {"shift", true}}));
    EXPECT_TRUE(EditorInteractManager::ShiftButton());
    EXPECT_FALSE(EditorInteractManager::CtrlButton());
    EXPECT_TRUE(log.Contains("unknown key: requestID"));
    // A key's value must be a truth value; a text such as yes throws instead of counting as
    // pressed.
    EXPECT_THROW(Send(Json::Map({{"cmd_", "OnKey"}, {"ctrl", "yes"}})), Error);
}

TEST_F(EditorLink, LoadsAManifestAndTrimsReloadUrls) {
    Send(Json::Map({{"cmd_", "LoadManifestBase64"}, {"manifest", EditorInteractManager::ToBase64("<drama/>")}}));
    // The manifest is kept as decoded text and is not checked at this point, so even a root
    // element of another name is stored.
    EXPECT_EQ(link->Manifest(), "<drama/>");

    std::string url = "a/b.txt??";
    // The URL is changed in place: both question marks are cut off and the result is true. The
    // trimmed URL then gives false, so one mark-up asks for one reload.
    EXPECT_TRUE(EditorInteractManager::ShouldReload(url));
    EXPECT_EQ(url, "a/b.txt");
    EXPECT_FALSE(EditorInteractManager::ShouldReload(url));
    EXPECT_GE(EditorInteractManager::GetTicks(), 0);
}

}  // namespace
}  // namespace quillora::test
