#include "engine/modules/camera_module.h"

#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"

namespace quillora::engine {
namespace {

constexpr std::string_view EFFECT_NAMES[] = {"NORMAL", "GRAY", "SEPIA"};
constexpr std::string_view CAMERA_NAMES[] = {"BACKGROUND", "CHARACTER", "FOREGROUND", "OVERALL"};

template <size_t N>
bool Parses(const std::optional<std::string>& name, const std::string_view (&names)[N]) {
    const std::string upper = ToUpper(name.value_or(""));
    return std::find(std::begin(names), std::end(names), upper) != std::end(names);
}

std::string EffectFromString(const std::optional<std::string>& name) {
    return Parses(name, EFFECT_NAMES) ? ToUpper(*name) : "NORMAL";
}

Json MoveJson(const CameraModule::MoveEvent& move) {
    return Json::Map(
        {{"from", move.from.ToJson()}, {"to", move.to.ToJson()}, {"time", move.time}, {"ease", move.ease}});
}

}  // namespace

Json CameraModule::PermanentState::ToJson() const {
    return Json::Map({{"location", location.ToJson()}, {"effect", effect}, {"effectCamera", effectCamera}});
}

void CameraModule::PermanentState::ReadJson(const Json& value) {
    location = value.Find("location") ? Location::FromJson(value.At("location")) : Location();
    effect = OptionalString(value, "effect");
    effectCamera = OptionalString(value, "effectCamera");
}

Json CameraModule::ImmediateState::ToJson() const {
    return Json::Map({{"move", move ? MoveJson(*move) : Json()}});
}

void CameraModule::ImmediateState::ReadJson(const Json& value) {
    move.reset();
    if (const Json* event = value.Find("move"); event && !event->IsNull()) {
        move = MoveEvent{Location::FromJson(event->At("from")), Location::FromJson(event->At("to")),
                         event->GetFloat("time"), OptionalString(*event, "ease")};
    }
}

bool CameraModule::ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine&) {
    PermanentState& wanted = state.Permanent<PermanentState>();
    if (name == "camera_effect") {
        static constexpr std::string_view NAMES[] = {"camera", "effect"};
        const NamedArgMap named = NamedArgs(args, 0, NAMES);
        const std::optional<std::string> camera = Lookup(named, "camera");
        const std::optional<std::string> effect = Lookup(named, "effect");
        wanted.effect = camera && effect ? effect : std::nullopt;
        wanted.effectCamera = camera && effect ? camera : std::nullopt;
        return true;
    }
    if (name == "camera_move") {
        static constexpr std::string_view NAMES[] = {"x", "y", "scale", "time"};
        const NamedArgMap named = NamedArgs(args, 0, NAMES);
        // Unlike a character's move, coordinates that are not given go back to 0, 0 and scale 1.
        Location next;
        for (const auto& [key, value] : named) {
            next.ParseKey(key, value);
        }
        const float time = ParseFloatOr(Lookup(named, "time"), 0.0f);
        auto& move = state.Immediate<ImmediateState>().move;
        if (time > 0.0f) {
            move = MoveEvent{wanted.location.Clone(), next.Clone(), time, Lookup(named, "ease")};
        } else {
            move.reset();
        }
        wanted.location = next;
        return true;
    }
    return false;
}

void CameraModule::SetCameraLocation(const Location& location) {
    m_cameraPosID = location.id;
    const Location framing = location.id ? Location::LocationFromId(*location.id) : location;
    // TODO(canvas): CanvasManager.CameraPos = framing.GetPos() * framing.scale; CanvasManager.CameraScale =
    // framing.scale.
    m_cameraLocation = framing;
}

void CameraModule::ApplyState(CommandEngine&, State& state, State& applied) {
    const PermanentState& wanted = state.Permanent<PermanentState>();
    PermanentState& shown = applied.Permanent<PermanentState>();
    // The event keeps its duration: the running move counts its own progress.
    const ImmediateState& events = state.Immediate<ImmediateState>();

    if (!wanted.location.Compare(shown.location, 0.001f)) {
        m_move.reset();
        SetCameraLocation(wanted.location);
        shown.location = wanted.location.Clone();
    }
    if (wanted.effect != shown.effect || wanted.effectCamera != shown.effectCamera) {
        if (wanted.effectCamera != shown.effectCamera && EffectFromString(shown.effect) != "NORMAL" &&
            Parses(shown.effectCamera, CAMERA_NAMES)) {
            // TODO(canvas): CameraManager.EffectOn(camera of shown.effectCamera, NORMAL, others off).
        }
        if (!wanted.effectCamera.value_or("").empty() && Parses(wanted.effectCamera, CAMERA_NAMES)) {
            // TODO(canvas): CameraManager.EffectOn(camera of wanted.effectCamera, EffectFromString(wanted.effect),
            // others off).
        }
        shown.effect = wanted.effect;
        shown.effectCamera = wanted.effectCamera;
    }
    if (events.move) {
        m_move = events.move;
        m_moveSpeed = 1.0f / m_move->time;
        m_move->time = 0.0f;
        SetCameraLocation(m_move->from);
    }
}

void CameraModule::OnModuleUpdate() {
    if (m_move) {
        m_move->time += m_moveSpeed * Clock::DeltaTime();
        const Location step = Location::Lerp(m_move->from, m_move->to, m_move->time, m_move->ease);
        const bool done = m_move->time >= 1.0f;
        SetCameraLocation(step);
        if (done) {
            m_move.reset();
        }
    } else if (m_cameraPosID) {
        // The camera follows the object it was placed on as that object moves.
        const std::string id = *m_cameraPosID;
        m_cameraLocation = Location::LocationFromId(id);
        // TODO(canvas): CanvasManager.CameraPos and CameraScale from m_cameraLocation.
    }
}

void CameraModule::Init() {
    SetCameraLocation(Location());
}

void CameraModule::Force(bool playing) {
    if (playing && m_move) {
        SetCameraLocation(m_move->to);
    }
    m_move.reset();
}

void CameraModule::StateFromJSON(const Json& json, State& state) {
    state.permanent.FromJson<PermanentState>(json);
    state.immediate.FromJson<ImmediateState>(json);
}

REGISTER_COMPONENT(CameraModule, Component);

}  // namespace quillora::engine
