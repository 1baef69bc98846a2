/*
 * Keeps the camera's wanted place and effect in the state and carries them onto the canvas.
 * Commands write the permanent state and, for a timed move, one event; ApplyState compares them
 * with what was applied before and updates that record as it goes. A running move lives in m_move,
 * outside both states, and OnLateUpdate advances it frame by frame until it ends and IsReady turns
 * true.
 */
#include "engine/modules/camera_module.h"

#include "canvas/runtime/canvas_manager.h"
#include "canvas/stage/camera_manager.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"

namespace quillora::engine {
namespace {

// The index found here is cast straight to the enum value, so this order must match EFFECT_TYPE,
// and CAMERA_NAMES must match CAMERA_TYPE; "sepia" gives 2.
constexpr std::string_view EFFECT_NAMES[] = {"NORMAL", "GRAY", "SEPIA"};
constexpr std::string_view CAMERA_NAMES[] = {"BACKGROUND", "CHARACTER", "FOREGROUND", "OVERALL"};

using canvas::CameraManager;
using canvas::CanvasManager;

/// The index of the upper-cased name among `names`, if it is one of them.
template <size_t N>
std::optional<int> Parse(const std::optional<std::string>& name, const std::string_view (&names)[N]) {
    const std::string upper = ToUpper(name.value_or(""));
    const auto found = std::find(std::begin(names), std::end(names), upper);
    return found == std::end(names) ? std::nullopt : std::optional(static_cast<int>(found - std::begin(names)));
}

// An unknown name falls back to index 0, NORMAL, whereas an unknown camera gives no value and is
// skipped by ApplyState.
CameraManager::EFFECT_TYPE EffectFromString(const std::optional<std::string>& name) {
    return static_cast<CameraManager::EFFECT_TYPE>(Parse(name, EFFECT_NAMES).value_or(0));
}

std::optional<CameraManager::CAMERA_TYPE> CameraFromString(const std::optional<std::string>& name) {
    const std::optional<int> index = Parse(name, CAMERA_NAMES);
    return index ? std::optional(static_cast<CameraManager::CAMERA_TYPE>(*index)) : std::nullopt;
}

// The position is scaled along with the zoom: x 100 at scale 2 sends 200. A location tied to an
// object must be resolved to coordinates first.
void PlaceCanvasCamera(const Location& framing) {
    CanvasManager::SetCameraPos(framing.GetPos() * framing.scale);
    CanvasManager::SetCameraScale(framing.scale);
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
        // Both or neither: a command that lacks one of the two clears both, which takes the effect
        // off the camera in ApplyState.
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
        // Built before wanted.location changes, since the move starts from the old one. A second
        // move in the same state replaces the first and starts at its target; a move without time
        // drops the queued one and jumps.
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

// Remembers the object id so that OnLateUpdate goes on following it; a location without one ends
// the following.
void CameraModule::SetCameraLocation(const Location& location) {
    m_cameraPosID = location.id;
    const Location framing = location.id ? Location::LocationFromId(*location.id) : location;
    PlaceCanvasCamera(framing);
    m_cameraLocation = framing;
}

void CameraModule::ApplyState(CommandEngine&, State& state, State& applied) {
    const PermanentState& wanted = state.Permanent<PermanentState>();
    PermanentState& shown = applied.Permanent<PermanentState>();
    // The event keeps its duration: the running move counts its own progress.
    const ImmediateState& events = state.Immediate<ImmediateState>();

    // A new place cancels the running move, which would otherwise overwrite it on the next frame.
    if (!wanted.location.Compare(shown.location, 0.001f)) {
        m_move.reset();
        SetCameraLocation(wanted.location);
        shown.location = wanted.location.Clone();
    }
    if (wanted.effect != shown.effect || wanted.effectCamera != shown.effectCamera) {
        const auto before = CameraFromString(shown.effectCamera);
        // From GRAY on BACKGROUND to SEPIA on CHARACTER, the old camera must first go back to
        // NORMAL, or it would stay gray; on the same camera the new effect is simply set.
        if (wanted.effectCamera != shown.effectCamera &&
            EffectFromString(shown.effect) != CameraManager::EFFECT_TYPE::NORMAL && before) {
            CameraManager::EffectOn(*before, CameraManager::EFFECT_TYPE::NORMAL, true);
        }
        if (const auto after = CameraFromString(wanted.effectCamera)) {
            CameraManager::EffectOn(*after, EffectFromString(wanted.effect), true);
        }
        shown.effect = wanted.effect;
        shown.effectCamera = wanted.effectCamera;
    }
    // Follows the jump above, which clears m_move, and puts the camera back at the start of the
    // move. For 2 seconds the speed is 0.5, so a frame of 0.1 seconds adds 0.05 to the progress.
    if (events.move) {
        m_move = events.move;
        m_moveSpeed = 1.0f / m_move->time;
        m_move->time = 0.0f;
        SetCameraLocation(m_move->from);
    }
}

void CameraModule::OnLateUpdate() {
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
        PlaceCanvasCamera(m_cameraLocation);
    }
}

void CameraModule::Init() {
    SetCameraLocation(Location());
}

// While playing, the move is cut to its end point; otherwise the camera stays where it got to.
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
