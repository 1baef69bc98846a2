#pragma once

#include <memory>
#include <optional>
#include <string>

#include "canvas/scene/canvas_data.h"
#include "engine/command_engine.h"
#include "engine/command_thread.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace quillora::devtools {

/// Shows a story script on the stage from a chosen command on, as an editor's preview pane needs it: it loads a
/// canvas, builds a play engine of its own under the editor link's object, runs the script up to the preview command
/// and plays on from there, and lets the user drag canvas objects and pan and zoom the stage camera with the mouse.
/// A host creates one, calls Init with the canvas, SetScript or Jump as the editor changes things, and Update every
/// frame; nothing in the app does.
class EditorPreview : public Component {
public:
    /// What all previews share, and what outlives them.
    struct Settings {
        /// A click on a canvas object drags it.
        bool dragAndDropEnabled = true;
        /// A click on empty stage or on the background pans the camera, and the wheel zooms.
        bool cameraMoveEnabled = true;
        std::string script;
        /// The 1-based id of the command at which the preview stops.
        int previewCommandIdx = 0;
        /// The in-game interface is held paused, its text box hidden.
        bool hideTextBox = false;
    };
    static Settings& Shared();

    static constexpr float MIN_CAMERA_SCALE = 0.1f;
    static constexpr float MAX_CAMERA_SCALE = 10.0f;

    void Init(std::shared_ptr<canvas::CanvasData> data);
    /// Keeps the script, and restarts the preview at the preview command when there is an engine.
    void SetScript(std::string script);
    /// Sets the preview command, and restarts the preview when one runs.
    void Jump(int idx);
    void SetText(const std::string& speaker, const std::string& text);
    void HideTextBox(bool hidden);
    /// Ends the preview and clears the stage.
    void Finish();
    /// The per-frame input step: dragging, panning and zooming.
    void Update();

    Handle<engine::CommandEngine> Engine() const { return m_engine; }
    Handle<engine::CommandThread> PreviewThread() const { return m_previewCommandThread; }

private:
    void OnGameSceneLoaded();
    /// Ends the current preview thread and its wait, and removes it.
    void EndPreviewThread();

    Handle<engine::CommandEngine> m_engine;
    Handle<engine::CommandThread> m_previewCommandThread;
    RoutineHandle m_readyWait;
    std::optional<std::string> m_drag;
    bool m_camDrag = false;
    Vec2 m_dragPos{0.0f};
    float m_dragScale = 1.0f;
    Vec2 m_dragMpos{0.0f};
};

}  // namespace quillora::devtools
