#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "data/editor_mode.h"
#include "foundation/scene_singleton.h"
#include "platform/core/math.h"

namespace quillora::engine {
class State;
}

namespace quillora::devtools {

/// The bridge through which an outside story editor drives the player: it takes one JSON command message as text,
/// carries it out on the player's own objects and answers with a JSON reply text. Nothing in the app hands it
/// messages, so every editor branch elsewhere stays closed; whatever host delivers them gets the behaviour below.
class EditorInteractManager : public SceneSingleton<EditorInteractManager> {
public:
    /// One argument of a message: null, text (also the JSON text of an object, an array or a wide integer), a
    /// 32-bit integer, a boolean or a decimal.
    using Value = std::variant<std::monostate, std::string, int32_t, bool, double>;

    /// One decoded message: the command from "cmd_" and every other member by name, in message order.
    struct MessageObject {
        std::string cmd;
        std::vector<std::pair<std::string, Value>> args;

        bool HasArg(std::string_view name) const { return Find(name) != nullptr; }
        /// The argument when it is present and of exactly the default's kind; never converted between kinds.
        template <class T>
        T GetArg(std::string_view name, T defaultValue) const {
            const Value* value = Find(name);
            if (value != nullptr) {
                if (const T* wanted = std::get_if<T>(value)) {
                    return *wanted;
                }
            }
            return defaultValue;
        }
        std::string GetArg(std::string_view name, const char* defaultValue) const {
            return GetArg<std::string>(name, defaultValue);
        }
        const Value* Find(std::string_view name) const;
    };

    /// Decodes and runs one message. Nothing for text that is not JSON, a message without a command and commands
    /// that do not answer; the empty text for an answer without a text "requestID". A command that fails raises its
    /// Error to the caller and keeps what it had changed.
    std::optional<std::string> InstantMessage(std::string_view message);
    std::optional<std::string> OnMessage(const MessageObject& message);

    /// `{ "requestID" : "<id>", "success" : <bool>, "error" : "<error>" }` or `..., "result" : <result> }`, the
    /// result inserted as it is. An empty id gives the empty text.
    static std::string RequestResult(std::string_view id, std::string_view result, std::string_view error);

    /// The player never runs for the editor in this app.
    static bool IsInEditorMode() { return data::IsInEditorMode(); }
    static bool IsInPreviewMode() { return false; }

    // Notifications for the editor; the app has no editor to tell.
    static void OnCommandExecute(int /*cmdIdx*/) {}
    static void OnDramaFinish() {}
    static void OnCanvasSelected(const std::string& /*id*/) {}
    static void OnPreviewUpdateCamPosScale(Vec2 /*pos*/, float /*scale*/) {}
    static void OnPreviewUpdatePosScale(const std::string& /*id*/, Vec2 /*pos*/, float /*scale*/) {}
    static void OnCanvasUpdatePosSize(const std::string& /*id*/, Vec2 /*pos*/, Vec2 /*size*/) {}
    static void ShowLoading(bool /*isLoading*/) {}
    static void SendState() {}
    bool StartCanvasEditor() { return true; }
    bool StartPreview() { return true; }
    /// Stops the current play.
    void StopAllEditors();

    /// The editor's Shift key as last reported, or either Shift key held here.
    static bool ShiftButton();
    static bool CtrlButton();

    /// UTF-8 text through standard Base64; bad Base64 raises an Error.
    static std::string FromBase64(std::string_view text);
    static std::string ToBase64(std::string_view text);
    /// Milliseconds of the system clock with the sign bit cleared.
    static int GetTicks();
    /// True, and every trailing "?" cut off, for a URL that ends in "?".
    static bool ShouldReload(std::string& url);

    /// Changes one value of the wanted scene state, named by a dotted path such as "permanent.ui.text", and fills
    /// `state` from the result (a fresh state first when `copy`). A path that is not there changes nothing; a value
    /// that is none leaves the member as it was.
    static void SetStateValue(std::string_view path, const Value& value, engine::State& state, bool copy);

    /// The manifest text that the link last loaded.
    const std::string& Manifest() const { return m_manifest; }

protected:
    /// Tells the stage whether scenes get the editor's own layer.
    void OnStart() override;

private:
    std::optional<std::string> GetAssetsList(const MessageObject& message, const std::string& id);
    std::optional<std::string> ParseScript(const MessageObject& message, const std::string& id, const std::string& url);
    void ApplySceneState(const MessageObject& message);
    void OnKey(const MessageObject& message);
    void Start(const MessageObject& message);
    /// The script of "scriptURL", or else the decoded "scriptBase64".
    static std::string ScriptArgument(const MessageObject& message);

    std::string m_manifest;
};

}  // namespace quillora::devtools
