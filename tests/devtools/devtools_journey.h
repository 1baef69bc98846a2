#pragma once

#include <optional>
#include <string>

#include "content/resources/asset_pack.h"
#include "devtools/debug/in_game_debug_ui.h"
#include "devtools/editor/editor_interact_manager.h"
#include "engine/command_thread.h"
#include "episode/game_manager.h"
#include "episode/saves/save_files.h"
#include "gameui/game_ui_manager.h"
#include "lobby/settings/setting_item.h"
#include "lobby/sign_in_test.h"
#include "platform/codec/json.h"
#include "platform/codec/zip.h"
#include "platform/core/files.h"
#include "platform/device/settings.h"
#include "platform/render/texture/bitmap.h"
#include "platform/widgets/text.h"
#include "ui/elements/ksui_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::test {

inline constexpr const char* MANIFEST = R"(<manifest name="Quay" package="editor.quay" version="1" lang="en">
  <episodes>
    <episode id="1" name="One">
      <chapters>
        <chapter id="1" name="Quay" hash="s1" path="scripts/quay.txt" canvas="scenes/quay.xml">
          <assets>
            <asset hash="s1" path="scripts/quay.txt"/>
            <asset hash="p1" path="art/sign.png"/>
            <asset hash="v1" path="video/tide.mp4"/>
          </assets>
        </chapter>
      </chapters>
    </episode>
  </episodes>
  <engine version="1"/>
  <resolution width="720" height="1280" available="true"/>
</manifest>)";

// Green water by day, blue by night; the sign is a red picture that sways from side to side.
inline constexpr const char* CANVAS = R"(<canvas w="720" h="1280">
  <layer name="back" camera="background" influence="1"/>
  <layer name="middle" camera="character" influence="1"/>
  <node name="day" layer="back"><image x="360" y="640" w="760" h="1320" r="0.1" g="0.6" b="0.3"/></node>
  <node name="night" layer="back"><image x="360" y="640" w="760" h="1320" r="0.05" g="0.1" b="0.45"/></node>
  <node name="sign" layer="middle">
    <animation path="motions/sway.xml"><image path="art/sign.png" w="160" h="160"/></animation>
  </node>
</canvas>)";

inline constexpr const char* SWAY = R"(<animation loop="true">
  <curve name="pos" type="vec2"><key t="0" x="-120" y="0"/><key t="2" x="120" y="0"/><key t="4" x="-120" y="0"/></curve>
</animation>)";

inline constexpr const char* SCRIPT =
    "background(day)\n"
    "()The tide was out.\n"
    "canvas_add(sign, sign, 360, 900)\n"
    "()A sign stood on the quay.\n"
    "background(night)\n"
    "()The lamp was lit.\n";

inline Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

/// The middle of the red pixels on the screen, or nothing when there are none.
inline std::optional<Vec2> RedCentre(const Bitmap& screen) {
    Vec2 sum{0.0f};
    int count = 0;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            const Pixel& pixel = screen.At(x, y);
            if (pixel.r > 200 && pixel.g < 60 && pixel.b < 60) {
                sum += Vec2(static_cast<float>(x), static_cast<float>(y));
                ++count;
            }
        }
    }
    return count > 0 ? std::optional(sum / static_cast<float>(count)) : std::nullopt;
}

/// The whole app, signed in, driven by the story editor's messages as a host would hand them over.
class DevtoolsJourney : public SignInTest {
protected:
    /// Signs in on a development or a release build, which is asked to show the debug overlay.
    void SignIn(bool developmentBuild = true) {
        app.options.runtime.developmentBuild = developmentBuild;
        app.options.prepare = [] { Shared<Settings>().Set("show_debug_info", Json(true)); };
        app.Start();
        ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
        ChooseLanguage(0, "English");
        ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
        // Editor plays keep their name in the save of drama 0, where the player has given it before.
        const std::shared_ptr<episode::UserDramaSaveData> named =
            episode::SaveFiles::LoadDramaSaveDataCreateIfMissing(0);
        named->NickName = "Mio";
        ASSERT_TRUE(episode::SaveFiles::WriteData(*named));
    }

    /// The editor's pack: manifest, canvas, motion, script, and the sign's picture packed as a Truv.
    Path MakePack() const {
        ByteWriter packed;
        EXPECT_TRUE(content::AssetPack::Write(packed, "sign", Bitmap(8, 8, Pixel{230, 20, 20, 255}).EncodePng(), {}));
        const Path pack = app.Folder() / "quay.zip";
        WriteZip(pack, {{"manifest.xml", ToBytes(MANIFEST)},
                        {"scenes/quay.xml", ToBytes(CANVAS)},
                        {"motions/sway.xml", ToBytes(SWAY)},
                        {"scripts/quay.txt", ToBytes(SCRIPT)},
                        {"art/sign.png", packed.Release()}});
        return pack;
    }

    /// The debug overlay that the story's interface made with its other parts.
    static Handle<devtools::InGameDebugUI> LoadOverlay() {
        const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance();
        return story ? story->DebugOverlay.As<devtools::InGameDebugUI>() : Handle<devtools::InGameDebugUI>();
    }

    std::optional<std::string> Send(const Json& message) const {
        return devtools::EditorInteractManager::Instance()->InstantMessage(message.ToJson());
    }

    static Handle<engine::CommandThread> Thread() { return episode::GameManager::Instance()->ActiveThread(); }

    /// The titles of rows made by a developer list, in order, and "-" for a separator.
    static std::vector<std::string> Titles(const std::vector<Handle<Object>>& rows) {
        std::vector<std::string> titles;
        for (const Handle<Object>& row : rows) {
            const Handle<lobby::SettingItem> item = row ? row->GetComponent<lobby::SettingItem>() : nullptr;
            titles.push_back(item ? item->m_Title->GetText() : "-");
        }
        return titles;
    }

    /// The files that the app has downloaded from the server so far. The home screen fetches its drama's manifest by
    /// itself, whenever it is ready, so that one is not counted.
    size_t Downloads() {
        size_t count = 0;
        for (const auto& request : app.Server().Requests()) {
            count += request.resourceName.empty() || request.resourceName == "manifest.xml" ? 0 : 1;
        }
        return count;
    }

    /// Starts the pack's chapter at a command and waits until the story waits for a tap there.
    void StartPack(int command) {
        Send(Json::Map({{"cmd_", "Start"}, {"pack", MakePack().string()}, {"command", command}}));
        ASSERT_TRUE(app.RunUntil([&] {
            const Handle<engine::CommandThread> thread = Thread();
            return thread && thread->CommandId() == command && app.TextOf("Context") == "A sign stood on the quay.";
        })) << "the chapter never reached command "
            << command;
        app.RunSeconds(0.5);
    }
};

}  // namespace quillora::test
