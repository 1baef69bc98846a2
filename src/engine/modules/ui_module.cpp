/*
 * Turns dialogue and screen commands into state and shows that state through the story interface.
 * Text, speaker and the two hidden flags last and are sent on only when they differ from what was
 * applied; popup, fade, flash, shake and the text restart are events of one step. An open popup
 * sets a busy flag that makes IsReady false until its callback, Force or Init clears it. Speaker
 * names pass through a nickname table that is loaded on first use and dropped again by Init.
 */
#include "engine/modules/ui_module.h"

#include "canvas/stage/camera_manager.h"
#include "content/resources/resources_provider.h"
#include "engine/command_engine.h"
#include "platform/codec/xml.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"

namespace quillora::engine {
namespace {

constexpr float SCREEN_FADE_SECONDS = 0.5f;

Json ColorJson(Vec3 color) {
    return Json::Map({{"x", color.x}, {"y", color.y}, {"z", color.z}});
}

/// A flash component: 1 when it is not given, 0 when it is no number.
float FlashComponent(const NamedArgMap& named, std::string_view key) {
    const std::optional<std::string> value = Lookup(named, key);
    return value ? ParseFloatOr(value, 0.0f) : 1.0f;
}

}  // namespace

Json UIModule::PermanentState::ToJson() const {
    return Json::Map(
        {{"speakerName", speakerName}, {"text", text}, {"textHidden", textHidden}, {"uiHidden", uiHidden}});
}

void UIModule::PermanentState::ReadJson(const Json& value) {
    speakerName = OptionalString(value, "speakerName");
    text = OptionalString(value, "text");
    // Without the key the text box counts as hidden, as in a fresh state; the "content" command is
    // what brings it up.
    textHidden = value.GetBool("textHidden", true);
    uiHidden = value.GetBool("uiHidden");
}

Json UIModule::ImmediateState::ToJson() const {
    Json popupJson;
    if (popup) {
        popupJson = Json::Map({{"title", popup->title}, {"content", popup->content}});
    }
    Json quakeJson;
    if (quake) {
        quakeJson = Json::Map(
            {{"type", static_cast<int>(quake->type)}, {"duration", quake->duration}, {"strength", quake->strength}});
    }
    return Json::Map({{"restartTextAnimation", restartTextAnimation},
                      {"popup", std::move(popupJson)},
                      {"fade", fade ? Json(static_cast<int>(*fade)) : Json()},
                      {"flash", flash},
                      {"flashColor", ColorJson(flashColor)},
                      {"quake", std::move(quakeJson)},
                      {"video", video ? Json::Map({{"path", *video}}) : Json()}});
}

void UIModule::ImmediateState::ReadJson(const Json& value) {
    restartTextAnimation = value.GetBool("restartTextAnimation");
    // Each optional event is cleared before it is read, so an object that is read into twice keeps
    // nothing from the first time. A null and a missing key both mean no event.
    popup.reset();
    if (const Json* popupJson = value.Find("popup"); popupJson && !popupJson->IsNull()) {
        popup = PopupEvent{OptionalString(*popupJson, "title"), OptionalString(*popupJson, "content")};
    }
    fade.reset();
    if (const Json* fadeJson = value.Find("fade"); fadeJson && !fadeJson->IsNull()) {
        // Zero is a fade in and any other number a fade out.
        fade = fadeJson->AsInt32() == 0 ? FadeType::IN : FadeType::OUT;
    }
    flash = value.GetBool("flash");
    // White is set first, and a color that lacks a component gets 1 for it, the same default that
    // the "flash" command uses.
    flashColor = Vec3(1.0f);
    if (const Json* color = value.Find("flashColor"); color && !color->IsNull()) {
        flashColor = Vec3(color->GetFloat("x", 1.0f), color->GetFloat("y", 1.0f), color->GetFloat("z", 1.0f));
    }
    quake.reset();
    if (const Json* quakeJson = value.Find("quake"); quakeJson && !quakeJson->IsNull()) {
        // Only 0 gives PORTRAIT; a missing type reads as 1 and any other number also ends as
        // HORIZONTAL.
        quake = QuakeEvent{quakeJson->GetInt32("type", 1) == 0 ? QuakeType::PORTRAIT : QuakeType::HORIZONTAL,
                           quakeJson->GetFloat("duration", 0.3f), quakeJson->GetFloat("strength", 0.3f)};
    }
    video.reset();
    if (const Json* videoJson = value.Find("video"); videoJson && !videoJson->IsNull()) {
        video = OptionalString(*videoJson, "path");
    }
}

bool UIModule::ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine&) {
    PermanentState& wanted = state.Permanent<PermanentState>();
    ImmediateState& events = state.Immediate<ImmediateState>();
    if (name == "content") {
        // Both values are replaced even when the argument is absent, so a line without a speaker
        // also clears the name of the line before.
        wanted.speakerName = ArgAt(args, 0);
        wanted.text = ArgAt(args, 1);
        wanted.textHidden = false;
        // Needed when the same text comes twice in a row: ApplyState then sees no change in the
        // text, and only this event starts the animation over.
        events.restartTextAnimation = true;
    } else if (name == "hide_text") {
        // Without an argument the command hides. An argument that can't be read as a boolean
        // counts as false and shows the text box again.
        wanted.textHidden = args.empty() || ParseBoolOr(args[0], false);
    } else if (name == "hide_ui") {
        wanted.uiHidden = args.empty() || ParseBoolOr(args[0], false);
        Log::Info("hide_ui.args[0]:{}", args.empty() ? "NO_ARG_0" : args[0]);
        Log::Info("hide_ui.uiHidden:{}", wanted.uiHidden ? "True" : "False");
    } else if (name == "popup") {
        static constexpr std::string_view NAMES[] = {"title", "content"};
        const NamedArgMap named = NamedArgs(args, 0, NAMES);
        events.popup = PopupEvent{Lookup(named, "title"), Lookup(named, "content")};
        // Asks for the state to be applied, as the popup is only opened in ApplyState.
        SceneStateManager::RequestApply();
    } else if (name == "fadein") {
        // There is one slot for a fade, so of several fades in the same step the last one wins.
        events.fade = FadeType::IN;
    } else if (name == "fadeout") {
        events.fade = FadeType::OUT;
    } else if (name == "flash") {
        static constexpr std::string_view NAMES[] = {"r", "g", "b"};
        const NamedArgMap named = NamedArgs(args, 0, NAMES);
        events.flash = true;
        // A flash without arguments is white, as each component that is not given is 1.
        events.flashColor = Vec3(FlashComponent(named, "r"), FlashComponent(named, "g"), FlashComponent(named, "b"));
    } else if (name == "quake") {
        QuakeEvent quake;
        // The three values count only together. With one or two arguments they are all ignored and
        // the shake is the default: horizontal, with 0.3 for duration and strength.
        if (args.size() >= 3) {
            // A duration or strength that is no number keeps the default of a plain shake.
            quake.duration = ParseFloatOr(args[0], quake.duration);
            // A "v" anywhere in the second argument is enough, so both "v" and "vertical" give
            // PORTRAIT.
            quake.type = Contains(args[1], "v") ? QuakeType::PORTRAIT : QuakeType::HORIZONTAL;
            quake.strength = ParseFloatOr(args[2], quake.strength);
        }
        events.quake = quake;
    } else if (name == "jump_to_chapter") {
        // Shows where the jump would lead instead of jumping. It takes the one event slot for
        // popups, so it replaces a popup set earlier in the same step.
        events.popup = PopupEvent{"DEBUG", "Jumped to episode '" + ArgAt(args, 0).value_or("unknow") + "' chapter '" +
                                               ArgAt(args, 1).value_or("unknow") + "'"};
        SceneStateManager::RequestApply();
    } else if (name == "jump_to_episode_end") {
        events.popup = PopupEvent{"DEBUG", "Jumped to episode end"};
        SceneStateManager::RequestApply();
    } else {
        return false;
    }
    return true;
}

void UIModule::ApplyState(CommandEngine& engine, State& state, State& applied) {
    const PermanentState& wanted = state.Permanent<PermanentState>();
    PermanentState& shown = applied.Permanent<PermanentState>();
    const ImmediateState& events = state.Immediate<ImmediateState>();
    // The story may be null. The lasting values below are still recorded as shown then, while the
    // events that need it are passed over.
    StoryInterface* story = engine.Story();
    const StoryPlay* play = engine.Play();

    if (wanted.text != shown.text) {
        if (story) {
            story->ChangeText(ReplacePlayerName(play, wanted.text).value_or(""), true);
        }
        // The record keeps the script's own text, before the player's name is put in, since that
        // is what the next comparison is made with.
        shown.text = wanted.text;
    }
    if (wanted.speakerName != shown.speakerName) {
        // The nickname is looked up first and the player's name filled in afterwards, so a
        // nickname may itself hold the marker. An empty name skips the replacement and clears the
        // name plate.
        std::string speaker = SpeakerNickname(wanted.speakerName.value_or(""));
        if (!speaker.empty()) {
            speaker = ReplacePlayerName(play, speaker).value();
        }
        if (story) {
            story->ChangeSpeakerText(speaker);
        }
        shown.speakerName = wanted.speakerName;
    }
    if (wanted.textHidden != shown.textHidden) {
        if (story) {
            story->SetTextBoxHidden(wanted.textHidden);
        }
        shown.textHidden = wanted.textHidden;
    }
    if (wanted.uiHidden != shown.uiHidden) {
        if (story) {
            story->SetUIHidden(wanted.uiHidden);
        }
        shown.uiHidden = wanted.uiHidden;
    }
    if (events.popup && story) {
        // Set before the message is shown, so a callback that runs at once is not overwritten.
        // Without a story the flag stays off; otherwise the wait would have no message box to end
        // it.
        m_busyMsgBox = true;
        story->ShowMessage(events.popup->content.value_or(""), events.popup->title.value_or(""),
                           Guard([this] { m_busyMsgBox = false; }));
    }
    if (events.fade && story) {
        story->Fade(*events.fade, SCREEN_FADE_SECONDS);
    }
    if (events.flash && story) {
        story->Flash(events.flashColor);
    }
    if (events.quake) {
        using canvas::CameraManager;
        // The shake goes to the camera manager and so works without a story interface.
        CameraManager::Quake(events.quake->duration,
                             events.quake->type == QuakeType::PORTRAIT ? CameraManager::QUAKE_TYPE::PORTRAIT
                                                                       : CameraManager::QUAKE_TYPE::HORIZONTAL,
                             events.quake->strength);
    }
    // Comes after the text change above, so the animation restarts on the new line and not on the
    // old one.
    if (events.restartTextAnimation && story) {
        story->RestartTextAnimation();
    }
}

std::string UIModule::SpeakerNickname(const std::string& speaker) {
    if (!m_legacyNicknames) {
        LoadLegacyNicknames();
    }
    // An empty speaker is not looked up and comes back empty, as does any name that the table
    // lacks come back unchanged.
    const auto found = speaker.empty() ? m_legacyNicknames->end() : m_legacyNicknames->find(speaker);
    return found == m_legacyNicknames->end() ? speaker : found->second;
}

void UIModule::LoadLegacyNicknames() {
    // The table exists from here on, even if it stays empty. A missing resource or a wrong root
    // element is therefore not read again for each speaker, only after Init has dropped the table.
    m_legacyNicknames.emplace();
    const std::optional<std::string> text = content::ResourcesProvider::LoadText("canvas");
    if (!text || text->empty()) {
        return;
    }
    try {
        const XmlNode root = XmlNode::Parse(*text, "canvas");
        if (root.name != "canvas") {
            return;
        }
        for (const XmlNode* character : root.Elements("character")) {
            const std::string name = character->GetString("name");
            const std::string nickname = character->GetString("nickname");
            // Entries need both values; one without a nickname would otherwise blank the name
            // plate.
            if (!name.empty() && !nickname.empty()) {
                (*m_legacyNicknames)[name] = nickname;
            }
        }
    } catch (const std::exception&) {
        // A damaged table shows the names as the script writes them.
        m_legacyNicknames->clear();
    }
}

// Ends the wait for a popup whatever the argument says, without closing the message box here.
void UIModule::Force(bool) {
    m_busyMsgBox = false;
}

void UIModule::Init() {
    // Dropping the table makes the next speaker load it again, so a changed resource is picked up.
    m_legacyNicknames.reset();
    m_busyMsgBox = false;
}

void UIModule::StateFromJSON(const Json& json, State& state) {
    state.permanent.FromJson<PermanentState>(json);
    state.immediate.FromJson<ImmediateState>(json);
}

REGISTER_COMPONENT(UIModule, Component);

}  // namespace quillora::engine
