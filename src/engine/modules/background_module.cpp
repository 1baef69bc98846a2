/*
 * Keeps the story's background as a single canvas object and fades between backgrounds through
 * black. Script commands only change the wanted state; ApplyState later compares it with the
 * applied state and touches the canvas where the two differ. A fade event hands the change over to
 * OnModuleUpdate, which tints the object frame by frame and swaps the picture while it is black.
 * m_shown follows what was really put on the canvas, while the applied state takes the new value
 * as soon as a fade starts.
 */
#include "engine/modules/background_module.h"

#include "canvas/runtime/canvas_manager.h"
#include "canvas/stage/camera_manager.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"

namespace quillora::engine {
namespace {

using canvas::CameraManager;
using canvas::CanvasManager;

// EffectNamed casts an index in this table to EFFECT_TYPE, so the names must stand in the order of
// that type's values; SEPIA gives 2.
constexpr std::string_view EFFECT_NAMES[] = {"NORMAL", "GRAY", "SEPIA"};
constexpr std::string_view OBJECT_NAME = "background";

/// The effect of that upper-case name, if it is one.
std::optional<CameraManager::EFFECT_TYPE> EffectNamed(const std::string& upper) {
    const auto found = std::find(std::begin(EFFECT_NAMES), std::end(EFFECT_NAMES), upper);
    if (found == std::end(EFFECT_NAMES)) {
        return std::nullopt;
    }
    return static_cast<CameraManager::EFFECT_TYPE>(found - std::begin(EFFECT_NAMES));
}

}  // namespace

Json BackgroundModule::BackgroundState::ToJson() const {
    return Json::Map({{"type", type}, {"variants", VariablesToJson(variants)}});
}

BackgroundModule::BackgroundState BackgroundModule::BackgroundState::FromJson(const Json& value) {
    BackgroundState background;
    if (!value.IsNull()) {
        background.type = OptionalString(value, "type");
        background.variants = VariablesFromJson(value.Find("variants"));
    }
    return background;
}

Json BackgroundModule::PermanentState::ToJson() const {
    return Json::Map({{"value", value.ToJson()}, {"effect", effect}, {"fadeTime", fadeTime}});
}

// Missing keys overwrite too: without `value` the background becomes empty instead of keeping what
// was there before.
void BackgroundModule::PermanentState::ReadJson(const Json& json) {
    value = json.Find("value") ? BackgroundState::FromJson(json.At("value")) : BackgroundState();
    effect = OptionalString(json, "effect");
    fadeTime = json.GetFloat("fadeTime");
}

Json BackgroundModule::ImmediateState::ToJson() const {
    if (!fade) {
        return Json::Map({{"fade", Json()}});
    }
    return Json::Map(
        {{"fade", Json::Map({{"from", fade->from.ToJson()}, {"to", fade->to.ToJson()}, {"time", fade->time}})}});
}

void BackgroundModule::ImmediateState::ReadJson(const Json& json) {
    // Cleared first, so that a missing or null event leaves no earlier fade behind.
    fade.reset();
    if (const Json* event = json.Find("fade"); event && !event->IsNull()) {
        fade = FadeEvent{event->Find("from") ? BackgroundState::FromJson(event->At("from")) : BackgroundState(),
                         event->Find("to") ? BackgroundState::FromJson(event->At("to")) : BackgroundState(),
                         event->GetFloat("time")};
    }
}

// Records what is wanted and draws nothing. Returning false for a foreign name lets CommandThread
// offer the command to the next module.
bool BackgroundModule::ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine&) {
    PermanentState& wanted = state.Permanent<PermanentState>();
    if (name == "background") {
        // Starts without variants, so a new background command drops those set for the one before,
        // even if the type is the same.
        BackgroundState next;
        next.type = ArgAt(args, 0);
        // A fade needs a positive time, which ApplyState divides by, and a real change of type.
        // The event must be made before the assignment below, while `wanted.value` is still the
        // old background.
        if (wanted.fadeTime > 0.0f && next.type != wanted.value.type) {
            state.Immediate<ImmediateState>().fade = FadeEvent{wanted.value, next, wanted.fadeTime};
        }
        wanted.value = std::move(next);
    } else if (name == "background_effect") {
        wanted.effect = ArgAt(args, 0);
    } else if (name == "background_fade_time") {
        // Text that is no number gives 0, which turns fades off.
        wanted.fadeTime = ParseFloatOr(ArgAt(args, 0), 0.0f);
    } else if (name == "background_set_var") {
        if (!args.empty() && !args[0].empty()) {
            wanted.value.variants[args[0]] = ArgAt(args, 1);
        }
    } else {
        return false;
    }
    return true;
}

// An absent or empty type takes the object off the canvas. Otherwise the tint goes back to white,
// which clears what a fade left, so a caller that wants another colour must set it afterwards.
void BackgroundModule::SetBackground(const BackgroundState& background) {
    const std::string name(OBJECT_NAME);
    if (background.type.value_or("").empty()) {
        CanvasManager::RemoveObject(name);
        m_shown = BackgroundState();
        return;
    }
    CanvasManager::AddObject(name, *background.type);
    SetColor(Color::White());
    // Rearmost, behind every other object of the canvas.
    CanvasManager::Reorder(name, "");
    for (const auto& [key, value] : background.variants) {
        CanvasManager::SetObjectVar(name, key, value);
    }
    // Variants belong to one type; for the same type the new ones are merged over those already
    // recorded.
    if (m_shown.type != background.type) {
        m_shown.variants.clear();
    }
    m_shown.type = background.type;
    for (const auto& [key, value] : background.variants) {
        m_shown.variants[key] = value;
    }
}

void BackgroundModule::SetColor(Color color) {
    CanvasManager::SetColor(std::string(OBJECT_NAME), color);
    m_color = color;
}

// An unknown or empty name is ignored and the current effect stays on. The upper-casing makes
// names match in any case.
void BackgroundModule::ChangeEffect(const std::optional<std::string>& name) {
    if (const auto effect = EffectNamed(ToUpper(name.value_or("")))) {
        CameraManager::EffectOn(CameraManager::CAMERA_TYPE::BACKGROUND, *effect, true);
    }
}

void BackgroundModule::ApplyState(CommandEngine&, State& state, State& applied) {
    const PermanentState& wanted = state.Permanent<PermanentState>();
    PermanentState& shown = applied.Permanent<PermanentState>();
    const ImmediateState& events = state.Immediate<ImmediateState>();

    if (wanted.effect != shown.effect) {
        // An empty effect must be turned into `normal`, because ChangeEffect ignores an empty name
        // and the old effect would stay.
        ChangeEffect(wanted.effect.value_or("").empty() ? std::optional<std::string>("normal") : wanted.effect);
        shown.effect = wanted.effect;
    }
    if (wanted.value.type != shown.value.type) {
        // With a fade pending the canvas is left to the fade code below, but the value still
        // counts as applied, so the next application does not start over.
        if (!events.fade) {
            SetBackground(wanted.value);
        }
        shown.value = wanted.value;
    }
    // Only variants that differ are sent. After a change of type the applied value was just
    // replaced as a whole, so nothing is left to do here.
    for (const auto& [key, value] : wanted.value.variants) {
        const auto found = shown.value.variants.find(key);
        if (found == shown.value.variants.end() || found->second != value) {
            if (!events.fade) {
                CanvasManager::SetObjectVar(std::string(OBJECT_NAME), key, value);
                m_shown.variants[key] = value;
            }
            shown.value.variants[key] = value;
        }
    }
    if (events.fade) {
        // The fade ends on what is wanted now: later commands of the batch may have changed the background again.
        m_fadeToBackground = wanted.value;
        // With no earlier background there is nothing to darken, so the new one starts black and
        // only the second half of the fade runs.
        if (events.fade->from.type.value_or("").empty()) {
            m_fadeState = FadeState::FADE_IN;
            SetBackground(m_fadeToBackground);
            // Must follow SetBackground, which tints the object white.
            SetColor(Color::Black());
        } else {
            m_fadeState = FadeState::FADE_OUT;
            SetBackground(events.fade->from);
        }
        m_fadeTime = 1.0f;
        // m_fadeTime runs from 1 to 0 once for each half, hence the 2. A time of 4 seconds gives a
        // speed of 0.5, so 2 seconds to black and 2 seconds back.
        m_fadeSpeed = 2.0f / events.fade->time;
    }
}

void BackgroundModule::OnModuleUpdate() {
    if (m_fadeState == FadeState::FADE_NONE) {
        return;
    }
    m_fadeTime -= m_fadeSpeed * Clock::DeltaTime();
    float level = 1.0f;
    if (m_fadeState == FadeState::FADE_OUT) {
        if (m_fadeTime < 0.0f) {
            m_fadeState = FadeState::FADE_IN;
            m_fadeTime = 1.0f;
            // This sets the tint to white, but the SetColor at the end of this method makes it
            // black in the same update, so the new picture does not flash up.
            SetBackground(m_fadeToBackground);
            level = 0.0f;
        } else {
            level = m_fadeTime;
        }
    } else if (m_fadeTime < 0.0f) {
        m_fadeState = FadeState::FADE_NONE;
        m_fadeTime = 0.0f;
        level = 1.0f;
    } else {
        // The timer falls in both halves, so it is inverted here: 0.75 left gives a brightness of
        // 0.25.
        level = 1.0f - m_fadeTime;
    }
    SetColor(Color{level, level, level, 1.0f});
}

void BackgroundModule::Init() {
    ChangeEffect("normal");
    m_fadeState = FadeState::FADE_NONE;
}

// While playing, a running fade jumps to its final background at full brightness. In any other
// status only the fade is dropped, and the object keeps the picture and tint it has.
void BackgroundModule::Force(bool playing) {
    if (playing && m_fadeState != FadeState::FADE_NONE) {
        SetBackground(m_fadeToBackground);
        SetColor(Color::White());
    }
    m_fadeState = FadeState::FADE_NONE;
}

// Both parts are read from the same object; their keys, `fade` on one side and `value`, `effect`
// and `fadeTime` on the other, do not overlap.
void BackgroundModule::StateFromJSON(const Json& json, State& state) {
    state.permanent.FromJson<PermanentState>(json);
    state.immediate.FromJson<ImmediateState>(json);
}

REGISTER_COMPONENT(BackgroundModule, Component);

}  // namespace quillora::engine
