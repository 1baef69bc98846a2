/*
 * Decodes JSON command messages from an editor and runs them on the player. InstantMessage turns
 * the text into a MessageObject, OnMessage picks the command by name, and commands that answer
 * build their reply with RequestResult. State lasts between messages: "LoadManifestBase64" keeps a
 * manifest that a later "Start" may play, a pack given to "Start" stays installed as resource
 * source, and "OnKey" stores the modifier keys that ShiftButton and CtrlButton read. Failures take
 * two ways: some are replies with an error text, others are thrown to the caller.
 */
#include "devtools/editor/editor_interact_manager.h"

#include <algorithm>
#include <chrono>

#include "api/network/network_manager.h"
#include "canvas/runtime/canvas_manager.h"
#include "canvas/scene/canvas_data.h"
#include "content/resources/resources_provider.h"
#include "devtools/editor/editor_res_provider.h"
#include "engine/command_engine.h"
#include "engine/script/command_parser.h"
#include "engine/state/scene_state.h"
#include "episode/game_manager.h"
#include "platform/codec/base64.h"
#include "platform/codec/json.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/device/input.h"
#include "platform/scene/component_type.h"

namespace quillora::devtools {

namespace {

/// The editor's modifier keys, as its last "OnKey" reported them.
struct EditorKeys {
    bool shift = false;
    bool ctrl = false;
};

// Picks the variant kind that GetArg later has to match exactly. The number 5 becomes an int32_t,
// 5.5 a double, and an object such as {"a":1} its own JSON text. JSON null becomes the empty
// alternative, so HasArg finds the argument while GetArg still gives the default.
EditorInteractManager::Value ToValue(const Json& json) {
    if (json.IsNull()) {
        return {};
    }
    if (json.IsString()) {
        return json.AsString();
    }
    if (json.IsInt32()) {
        return json.AsInt32();
    }
    if (json.IsBool()) {
        return json.AsBool();
    }
    if (json.IsDouble()) {
        return json.AsDouble();
    }
    return json.ToJson();
}

/// The engine of the current play.
Handle<engine::CommandEngine> PlayEngine() {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    return game ? game->Engine() : Handle<engine::CommandEngine>();
}

// Keeps the order of first appearance and drops empty texts, so callers may pass optional values
// unchecked. The search is linear, which suits short lists.
void AddUnique(std::vector<std::string>& list, const std::string& text) {
    if (!text.empty() && std::find(list.begin(), list.end(), text) == list.end()) {
        list.push_back(text);
    }
}

}  // namespace

REGISTER_COMPONENT(EditorInteractManager, Component);

void EditorInteractManager::OnStart() {
    canvas::CanvasManager::SetEditorMode(IsInEditorMode());
}

// The first argument of that name wins. The pointer goes into args and is valid only until that
// list changes.
const EditorInteractManager::Value* EditorInteractManager::MessageObject::Find(std::string_view name) const {
    for (const auto& [key, value] : args) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

std::optional<std::string> EditorInteractManager::InstantMessage(std::string_view message) {
    std::optional<Json> json = Json::TryParse(message);
    if (!json) {
        Log::Error("Error: invalid messaage: {}", message);
        return std::nullopt;
    }
    // Text that is no JSON is logged and gives nothing, but valid JSON of another kind, such as
    // [1], throws.
    if (!json->IsMap()) {
        throw Error("Editor message is no JSON object: " + std::string(message));
    }
    MessageObject decoded;
    // For {"cmd_":"GetSceneState","requestID":"7"} the command is "GetSceneState" and args holds
    // the single pair requestID and "7".
    for (const auto& [name, value] : json->AsMap()) {
        if (name == "cmd_") {
            decoded.cmd = value.AsString();
        } else {
            decoded.args.emplace_back(name, ToValue(value));
        }
    }
    if (decoded.cmd.empty()) {
        return std::nullopt;
    }
    return OnMessage(decoded);
}

// The request id and the resource URL are worked out before the command is chosen, so every
// command sees them prepared. Commands compare by exact, case-sensitive name. A command that
// changes something and has no reply returns nullopt, which differs from the empty text that
// RequestResult gives without an id.
std::optional<std::string> EditorInteractManager::OnMessage(const MessageObject& message) {
    const std::string id = message.GetArg("requestID", "");
    std::string url = message.GetArg("url", "");
    const std::string asset = message.GetArg("asset", "");
    if (!asset.empty()) {
        // Only a resource of the current play's manifest counts; without a play it is never found.
        const Handle<episode::GameManager> game = episode::GameManager::Instance();
        const episode::QuilloraManifest* manifest = game ? game->Manifest() : nullptr;
        // A given "asset" replaces "url", even when it is not found; the url is then empty.
        url = manifest && manifest->GetAsset(asset) ? asset : std::string();
    }
    const std::string& cmd = message.cmd;
    if (cmd == "SetURLPrefix") {
        EditorResProvider::SetURLPrefix(message.GetArg("prefix", ""));
        return std::nullopt;
    }
    if (cmd == "GetSceneState") {
        return RequestResult(id, engine::SceneStateManager::GetState().ToJson(), "");
    }
    if (cmd == "GetAppliedSceneState") {
        // Null while no state has been applied; the answer is then the JSON of a default State, so
        // the editor gets a state in both cases.
        const engine::State* applied = engine::SceneStateManager::GetAppliedState();
        return RequestResult(id, applied ? applied->ToJson() : engine::State().ToJson(), "");
    }
    if (cmd == "ApplySceneState") {
        ApplySceneState(message);
        return std::nullopt;
    }
    if (cmd == "Log") {
        (void)message.GetArg("message", "");
        (void)message.GetArg("messageBase64", "");
        return std::nullopt;
    }
    if (cmd == "LoadManifestBase64") {
        // Only stores the text; a later "Start" plays it. Bad Base64 throws before the assignment,
        // so the earlier manifest survives.
        m_manifest = FromBase64(message.GetArg("manifest", ""));
        return std::nullopt;
    }
    if (cmd == "OnKey") {
        OnKey(message);
        return std::nullopt;
    }
    if (cmd == "GetAssetsList") {
        return GetAssetsList(message, id);
    }
    if (cmd == "Ping") {
        return RequestResult(id, "Pong", "");
    }
    if (cmd == "Stop") {
        StopAllEditors();
        return std::nullopt;
    }
    if (cmd == "Pause") {
        // A missing "paused", or one that is not a boolean, counts as true. Even the number 0
        // therefore pauses; only a real false sets the scale back to 1.
        Clock::SetTimeScale(message.GetArg("paused", true) ? 0.0f : 1.0f);
        return std::nullopt;
    }
    if (cmd == "Start") {
        Start(message);
        return std::nullopt;
    }
    if (cmd == "Auth") {
        if (const Handle<api::NetworkManager> network = api::NetworkManager::Instance()) {
            network->OauthRequest([] {}, [] {});
        }
        return std::nullopt;
    }
    if (cmd == "ParseScript") {
        return ParseScript(message, id, url);
    }
    if (cmd == "GetCanvasTypes") {
        // No command of the link fills the held canvas, so there is never one to list.
        return RequestResult(id, "", "Canvas not loaded");
    }
    // "Next", "Test" and every unknown command do nothing.
    return std::nullopt;
}

// An error outranks a result: with both given, only the error is written. Id "7" with result [1]
// gives { "requestID" : "7", "success" : true, "result" : [1] }, and with an empty result the last
// member is left out.
std::string EditorInteractManager::RequestResult(std::string_view id, std::string_view result, std::string_view error) {
    if (id.empty()) {
        return {};
    }
    // The id is escaped, so that a quote in it can neither break the reply nor add members to it.
    std::string reply = "{ \"requestID\" : \"" + Json::Escape(id) + "\", \"success\" : ";
    reply += error.empty() ? "true" : "false";
    if (!error.empty()) {
        reply += ", \"error\" : \"" + std::string(error) + "\"";
    } else if (!result.empty()) {
        reply += ", \"result\" : " + std::string(result);
    }
    reply += " }";
    return reply;
}

void EditorInteractManager::StopAllEditors() {
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        game->Stop();
    }
}

// The reported key and the local key are joined by "or", so a Shift that the editor reported as
// held counts until it reports the release.
bool EditorInteractManager::ShiftButton() {
    return Shared<EditorKeys>().shift || Input::ShiftHeld();
}

bool EditorInteractManager::CtrlButton() {
    return Shared<EditorKeys>().ctrl || Input::ControlHeld();
}

std::string EditorInteractManager::FromBase64(std::string_view text) {
    std::optional<Bytes> bytes = Base64Decode(text);
    if (!bytes) {
        throw Error("Invalid Base64 text from the editor");
    }
    return std::string(bytes->begin(), bytes->end());
}

std::string EditorInteractManager::ToBase64(std::string_view text) {
    return Base64Encode(AsBytes(text));
}

// Taken from the steady clock, whose starting point is unspecified, so only differences mean
// something. The mask keeps the low 31 bits: after 2147483647 the count goes on at 0, about every
// 24.8 days, and a difference taken across that point is negative.
int EditorInteractManager::GetTicks() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<int>(ms & 0x7FFFFFFF);
}

bool EditorInteractManager::ShouldReload(std::string& url) {
    if (url.empty() || url.back() != '?') {
        return false;
    }
    while (!url.empty() && url.back() == '?') {
        url.pop_back();
    }
    return true;
}

void EditorInteractManager::SetStateValue(std::string_view path, const Value& value, engine::State& state, bool copy) {
    // The edit is made on a JSON copy of the wanted state; the result goes to the caller's state
    // alone.
    Json edited = Json::Parse(engine::SceneStateManager::GetState().ToJson());
    Json* member = &edited;
    size_t start = 0;
    // Walks one path segment per round. For "permanent.ui.text" the dots are at 9 and 12, so the
    // rounds look up "permanent", "ui" and "text", and the last one ends the loop because no dot
    // follows. A segment that is not found returns before the target state is touched.
    for (;;) {
        const size_t dot = path.find('.', start);
        member = member->Find(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (member == nullptr) {
            return;
        }
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    // The new value replaces the member whatever kind it had before, so an int given for a text
    // makes it a number. For the empty alternative the member stays, yet the target is still
    // filled below.
    std::visit(
        [&](const auto& given) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(given)>, std::monostate>) {
                *member = Json(given);
            }
        },
        value);
    if (copy) {
        state = engine::State();
    }
    state.FromJson(edited.ToJson());
}

// "scriptURL" wins outright: if it cannot be loaded the result is empty, and "scriptBase64" is not
// tried. Callers take an empty script as none given.
std::string EditorInteractManager::ScriptArgument(const MessageObject& message) {
    const std::string scriptURL = message.GetArg("scriptURL", "");
    if (!scriptURL.empty()) {
        return content::ResourcesProvider::LoadText(scriptURL).value_or("");
    }
    return FromBase64(message.GetArg("scriptBase64", ""));
}

// Collects in two steps. The script's commands name some resources directly and others through
// canvas objects; the objects are then looked up in the canvas to get their own assets. Both lists
// hold each name once, so the reply has no duplicates.
std::optional<std::string> EditorInteractManager::GetAssetsList(const MessageObject& message, const std::string& id) {
    const std::string script = ScriptArgument(message);
    if (script.empty()) {
        return RequestResult(id, "", "Invalid args");
    }
    const engine::Script commands = engine::CommandParser::Parse(script);
    const std::string canvasURL = message.GetArg("canvasURL", "");
    // The held canvas is never filled, so only a canvas named by the message can be read.
    canvas::CanvasData canvas;
    if (canvasURL.empty() || !canvas.Load(canvasURL)) {
        return RequestResult(id, "", "Canvas not found");
    }
    std::vector<std::string> resources;
    std::vector<std::string> objects;
    // The casts below rely on Kind matching the command's real class. The position of the name
    // depends on the function: "bgm" has its resource in argument 0, "background_anim" in argument
    // 1, while "background" and "canvas_add" name an object, in arguments 0 and 1. Calls with too
    // few arguments are skipped.
    for (const auto& command : commands.Commands()) {
        if (command->Kind() == engine::CommandKind::CHARACTER) {
            const auto& character = static_cast<const engine::CharacterCommand&>(*command);
            AddUnique(objects, character.Name);
            if (character.FuncName == "speak" && !character.Args.empty()) {
                AddUnique(resources, character.Args[0]);
            }
        } else if (command->Kind() == engine::CommandKind::FUNC) {
            const auto& func = static_cast<const engine::FuncCommand&>(*command);
            const auto& args = func.Args;
            const std::string& name = func.Name;
            if ((name == "se" || name == "voice" || name == "bgm" || name == "ambient" || name == "video") &&
                !args.empty()) {
                AddUnique(resources, args[0]);
            } else if (name == "background_anim" && args.size() >= 2) {
                AddUnique(resources, args[1]);
            } else if (name == "background" && !args.empty()) {
                AddUnique(objects, args[0]);
            } else if (name == "canvas_add" && args.size() >= 2) {
                AddUnique(objects, args[1]);
            }
        }
    }
    for (const std::string& object : objects) {
        // A name without a node in the canvas adds nothing and is no error.
        if (const auto node = canvas.GetNode(object)) {
            for (const std::string& resource : node->GetAssetsList()) {
                AddUnique(resources, resource);
            }
        }
    }
    for (const std::string& include : canvas.includes) {
        AddUnique(resources, include);
    }
    AddUnique(resources, canvasURL);
    // Empty when the script came as Base64, and then dropped by AddUnique.
    AddUnique(resources, message.GetArg("scriptURL", ""));
    Json list = Json::Array();
    for (const std::string& resource : resources) {
        list.Add(resource);
    }
    return RequestResult(id, list.ToJson(), "");
}

// Sources are tried in the order "textBase64", the url resolved by OnMessage, then the message's
// own "url". So with an unknown "asset" the resolved url is empty and the plain one is used. With
// no source at all, the empty text is parsed and answered as a success; a named file that is
// missing or empty is answered with an error.
std::optional<std::string> EditorInteractManager::ParseScript(const MessageObject& message, const std::string& id,
                                                              const std::string& url) {
    std::string text;
    const std::string textBase64 = message.GetArg("textBase64", "");
    const std::string plainURL = message.GetArg("url", "");
    if (!textBase64.empty()) {
        text = FromBase64(textBase64);
    } else if (!url.empty() || !plainURL.empty()) {
        std::optional<std::string> loaded = content::ResourcesProvider::LoadText(url.empty() ? plainURL : url);
        if (!loaded || loaded->empty()) {
            return RequestResult(id, "", "unable to read file");
        }
        text = std::move(*loaded);
    }
    return RequestResult(id, engine::CommandParser::Parse(text).ToJson(), "");
}

// Needs a running play and throws before any change without one.
void EditorInteractManager::ApplySceneState(const MessageObject& message) {
    const Handle<engine::CommandEngine> engine = PlayEngine();
    if (!engine) {
        throw Error("ApplySceneState: no play is loaded");
    }
    engine::State state;
    // With "force" a default state is applied first, so the requested one is applied on top of
    // that instead of the current scene. This happens before the text is read: if the state then
    // proves invalid, the default one remains applied.
    if (message.GetArg("force", false)) {
        engine::SceneStateManager::ApplyState(engine, state);
    }
    if (!state.FromJson(message.GetArg("state", ""))) {
        throw Error("ApplySceneState: the state is no scene state JSON");
    }
    engine::SceneStateManager::ApplyState(engine, state);
}

// Plays a script if the message yields one, else the stored manifest. The current play is stopped
// first in every case, also when nothing new starts afterwards.
void EditorInteractManager::Start(const MessageObject& message) {
    StopAllEditors();
    const std::string pack = message.GetArg("pack", "");
    if (!pack.empty()) {
        auto provider = std::make_shared<ZipResProvider>(Path(pack));
        // An unusable pack ends the command here, with the earlier resource provider and manifest
        // still in place.
        if (!provider->IsValid()) {
            return;
        }
        // The pack stays the source of every resource until something installs another.
        content::ResourcesProvider::SetProvider(provider);
        // The first name with a non-empty text wins. Each try overwrites m_manifest, so a pack
        // with none of the three leaves it empty and an earlier "LoadManifestBase64" is lost.
        for (const char* name : {"manifest.xml", "manifest.truv", "manifest"}) {
            m_manifest = content::ResourcesProvider::LoadText(name).value_or("");
            if (!m_manifest.empty()) {
                break;
            }
        }
    }
    // Read only after the pack is installed, so that a "scriptURL" is loaded through the pack's
    // provider.
    const std::string script = ScriptArgument(message);
    if (!script.empty()) {
        // No command fills the held canvas, so a script play needs a canvas named by the message.
        if (message.GetArg("canvasURL", "").empty()) {
            return;
        }
        if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
            game->StartWithScript(script, message.GetArg("canvasURL", ""), message.GetArg("command", 0), 1);
        }
        return;
    }
    // Without a pack this is the manifest kept from an earlier message. Missing numbers mean
    // episode 1, chapter 1 and command 0, and so do numbers sent as text: "episode":"2" starts
    // episode 1.
    if (!m_manifest.empty()) {
        if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
            game->StartWithManifest(m_manifest, message.GetArg("episode", 1), message.GetArg("chapter", 1),
                                    message.GetArg("command", 0), 1);
        }
    }
}

// Updates just the keys the message names: {"shift":true} sets Shift and leaves Ctrl as it was.
// Other members are logged and skipped.
void EditorInteractManager::OnKey(const MessageObject& message) {
    EditorKeys& keys = Shared<EditorKeys>();
    for (const auto& [name, value] : message.args) {
        if (name == "shift" || name == "ctrl") {
            // Read directly instead of through GetArg, which would hide a wrong kind behind a
            // default. When this throws, keys earlier in the message have already been stored.
            const bool* held = std::get_if<bool>(&value);
            if (held == nullptr) {
                throw Error("OnKey: \"" + name + "\" is no boolean");
            }
            (name == "shift" ? keys.shift : keys.ctrl) = *held;
        } else {
            Log::Info("unknown key: {}", name);
        }
    }
}

}  // namespace quillora::devtools
