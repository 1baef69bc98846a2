#pragma once

#include "engine/modules/module_base.h"

namespace quillora::engine {

/// The canvas camera: where it looks and how far it zooms, eased moves, following an object, and the image effect of
/// one stage camera. It is offered commands after every other module and applies after them.
class CameraModule : public ModuleBase<CameraModule> {
public:
    static constexpr int ORDER = 1000;

    struct MoveEvent {
        Location from;
        Location to;
        /// The duration in the state; the progress from 0 to 1 once the move runs.
        float time = 0.0f;
        std::optional<std::string> ease;
    };
    struct PermanentState : Prototype<PermanentState> {
        std::string_view GetName() const override { return "camera"; }
        Json ToJson() const override;
        void ReadJson(const Json& value) override;

        Location location;
        std::optional<std::string> effect;
        std::optional<std::string> effectCamera;
    };
    struct ImmediateState : Prototype<ImmediateState> {
        std::string_view GetName() const override { return "camera"; }
        Json ToJson() const override;
        void ReadJson(const Json& value) override;

        std::optional<MoveEvent> move;
    };

    int GetOrder() const override { return ORDER; }
    bool ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine& engine) override;
    void ApplyState(CommandEngine& engine, State& state, State& applied) override;
    void StateFromJSON(const Json& json, State& state) override;
    void Init() override;
    bool IsReady() const override { return !m_move; }
    void Force(bool playing) override;

    /// Where the camera was last placed, by coordinates.
    const Location& CameraLocation() const { return m_cameraLocation; }

protected:
    /// Late, so that an object that the camera follows has already moved in this frame.
    void OnLateUpdate() override;

private:
    void SetCameraLocation(const Location& location);

    std::optional<MoveEvent> m_move;
    float m_moveSpeed = 0.0f;
    std::optional<std::string> m_cameraPosID;
    Location m_cameraLocation;
};

}  // namespace quillora::engine
