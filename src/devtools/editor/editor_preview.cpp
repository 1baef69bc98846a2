/*
 * Rebuilds a command thread under the engine whenever the script or preview index changes, and
 * turns per-frame mouse input into object or camera movement. Init loads the canvas and then the
 * game scene, whose callback finds or creates the engine; while there is no engine, SetScript only
 * stores the script. Script, index and switches live in the shared settings, so a newly loaded
 * scene picks them up again. A restart first goes through EndPreviewThread, and so does Finish
 * before it resets the scene state.
 */
#include "devtools/editor/editor_preview.h"

#include <algorithm>

#include "canvas/runtime/canvas_manager.h"
#include "content/audio/audio_manager.h"
#include "content/cache/shared_sounds.h"
#include "content/cache/shared_textures.h"
#include "devtools/editor/editor_interact_manager.h"
#include "engine/script/command_parser.h"
#include "engine/state/scene_state.h"
#include "gameui/game_ui_manager.h"
#include "platform/core/runtime.h"
#include "platform/device/input.h"
#include "platform/scene/resources.h"
#include "platform/scene/world.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::devtools {

using canvas::CanvasManager;
using engine::SceneStateManager;

EditorPreview::Settings& EditorPreview::Shared() {
    return quillora::Shared<Settings>();
}

void EditorPreview::Init(std::shared_ptr<canvas::CanvasData> data) {
    // This comes before the load is tried, so a null or unloadable canvas still ends the old
    // preview.
    Finish();
    if (!data || !CanvasManager::Load(std::move(data))) {
        return;
    }
    // The callback may run after this component has gone, so it captures a handle that it can test
    // and not a bare this.
    Handle<EditorPreview> self(this);
    ui::GlobalSceneManager::LoadGameScene([self] {
        if (self) {
            self->OnGameSceneLoaded();
        }
    });
}

void EditorPreview::OnGameSceneLoaded() {
    const Handle<EditorInteractManager> link = EditorInteractManager::Instance();
    Object& host = link ? link->Owner() : Owner();
    Handle<Object> engineObject;
    for (const Handle<Object>& child : host.Children()) {
        if (child->Name() == "engine") {
            engineObject = child;
            break;
        }
    }
    if (engineObject) {
        m_engine = engineObject->GetComponent<engine::CommandEngine>();
    }
    if (!m_engine) {
        m_engine = Object::Create("engine", host).AddComponent<engine::CommandEngine>();
    } else {
        // Preview threads are created as children of the engine's object, so an engine that is
        // used again is emptied here.
        for (const Handle<Object>& child : m_engine->Owner().Children()) {
            Destroy(child);
        }
    }
    if (const Handle<gameui::GameUIManager> ui = gameui::GameUIManager::Instance()) {
        ui->Clear();
        ui->Activate(true);
        ui->LoadComponentsEditor();
        ui->SetPaused(Shared().hideTextBox);
    }
    SetScript(Shared().script);
    // The shared caches are emptied before UnloadUnused, so that what only they held can count as
    // unused.
    content::SharedTextures::ClearAll();
    content::SharedSounds::ClearAll();
    Resources::UnloadUnused();
}

// The wait is stopped first, so its routine cannot call Run on a thread that is being terminated.
void EditorPreview::EndPreviewThread() {
    m_readyWait.Stop();
    m_readyWait = {};
    if (m_previewCommandThread) {
        m_previewCommandThread->Terminate();
        Destroy(Handle<Object>(&m_previewCommandThread->Owner()));
    }
    m_previewCommandThread = {};
}

// The parameter is a copy, so callers can pass Shared().script itself and have it moved back into
// the same setting.
void EditorPreview::SetScript(std::string script) {
    Settings& settings = Shared();
    settings.script = std::move(script);
    // Without an engine the text is only stored; OnGameSceneLoaded passes it in again once there
    // is one.
    if (!m_engine || settings.script.empty()) {
        return;
    }
    if (const Handle<gameui::GameUIManager> ui = gameui::GameUIManager::Instance()) {
        ui->CloseAllModals();
    }
    // Only one preview runs: the one before is ended before the new one starts.
    EndPreviewThread();
    const int count = engine::CommandParser::Parse(settings.script).Count();
    if (count == 0) {
        return;
    }
    // With 12 commands an index of 40 becomes 12, while 5 stays. The capped value is written back,
    // so a later, longer script also starts from 12. There is no lower bound here: 0 passes
    // through.
    settings.previewCommandIdx = std::min(settings.previewCommandIdx, count);
    Object& child = Object::Create("preview", m_engine->Owner());
    m_previewCommandThread = child.AddComponent<engine::CommandThread>();
    m_previewCommandThread->Init(m_engine, settings.script, settings.previewCommandIdx);
    // A default-built state is applied before LoadAndStop, so the script does not load on top of
    // what the last preview left.
    engine::State empty;
    SceneStateManager::ApplyState(m_engine, empty);
    m_previewCommandThread->LoadAndStop(settings.previewCommandIdx);
    // The routine holds its own handle to the thread it was started for, not the member, which may
    // change. It tests the handle every frame and ends without calling Run when the thread has
    // gone.
    const Handle<engine::CommandThread> thread = m_previewCommandThread;
    m_readyWait = StartRoutine([thread]() -> Routine {
        while (thread && !thread->IsReadyToPlay()) {
            co_await NextFrame();
        }
        if (thread) {
            thread->Run();
        }
    });
}

// Without a preview thread only the index is kept for the next SetScript. The index is capped
// there, not here.
void EditorPreview::Jump(int idx) {
    Shared().previewCommandIdx = idx;
    if (m_previewCommandThread) {
        SetScript(Shared().script);
    }
}

void EditorPreview::SetText(const std::string& speaker, const std::string& text) {
    if (const Handle<gameui::GameUIManager> ui = gameui::GameUIManager::Instance()) {
        // Without an engine the replacement is given a null play, and a replacement without a
        // value is shown as empty text.
        const engine::StoryPlay* play = m_engine ? m_engine->Play() : nullptr;
        ui->ChangeText(engine::ReplacePlayerName(play, text).value_or(""), false);
        ui->ChangeSpeakerText(engine::ReplacePlayerName(play, speaker).value_or(""));
    }
}

void EditorPreview::HideTextBox(bool hidden) {
    Shared().hideTextBox = hidden;
    if (const Handle<gameui::GameUIManager> ui = gameui::GameUIManager::Instance()) {
        ui->SetPaused(hidden);
    }
}

void EditorPreview::Finish() {
    // The thread is told to end before its object goes, and then forgotten.
    EndPreviewThread();
    if (m_engine) {
        SceneStateManager::ResetState();
        SceneStateManager::ApplyState(m_engine);
        SceneStateManager::Init();
        // The engine object stays and only its children go, so the next preview can use it again.
        for (const Handle<Object>& child : m_engine->Owner().Children()) {
            Destroy(child);
        }
    }
    content::AudioManager::StopAll(0.0f);
    if (const Handle<gameui::GameUIManager> ui = gameui::GameUIManager::Instance()) {
        // Only the interface is unpaused; hideTextBox keeps its value and is applied again when
        // the next scene has loaded.
        ui->SetPaused(false);
        ui->Activate(false);
    }
}

// A press picks the target and saves its start values, later frames compute from those, and a
// release ends the drag. Working from the start values keeps rounding errors from adding up over
// frames.
void EditorPreview::Update() {
    const Settings& settings = Shared();
    const Vec2 pointer = CanvasManager::ScreenToCanvas(Input::PointerPosition());
    if (Input::PointerDown()) {
        m_drag.reset();
        m_camDrag = false;
        if (settings.dragAndDropEnabled) {
            std::optional<std::string> hit = CanvasManager::HitTest();
            if (hit && *hit != "background") {
                m_drag = std::move(hit);
                const canvas::PosScale place = CanvasManager::GetObjectPosScale(*m_drag);
                m_dragPos = place.Pos;
                m_dragScale = place.Scale;
                m_dragMpos = pointer;
            }
        }
        // An object hit wins over the camera. With object dragging switched off no hit test is
        // made, so a press on an object pans too.
        if (!m_drag && settings.cameraMoveEnabled) {
            m_dragMpos = pointer;
            m_camDrag = true;
            m_dragPos = CanvasManager::CameraPos();
            m_dragScale = CanvasManager::CameraScale();
        }
    }
    if (m_drag) {
        // Dividing by the camera scale matches the move to the zoom: at scale 2, a pointer move of
        // 40 shifts the object by 20.
        const Vec2 d = (pointer - m_dragMpos) / CanvasManager::CameraScale();
        if (EditorInteractManager::ShiftButton()) {
            // The position stays at its start value and both axes add to the scale: d of (30, 20)
            // adds 0.5.
            CanvasManager::SetPos(*m_drag, m_dragPos, m_dragScale + (d.x + d.y) * 0.01f);
        } else {
            CanvasManager::SetPos(*m_drag, m_dragPos + d, m_dragScale);
        }
        if (Input::PointerUp()) {
            m_drag.reset();
        }
    }
    if (!settings.cameraMoveEnabled) {
        return;
    }
    bool changed = false;
    if (m_camDrag) {
        // The camera goes against the pointer, so the stage follows it. The move is not divided by
        // the scale, because the camera position is itself in scaled units.
        CanvasManager::SetCameraPos(m_dragPos - (pointer - m_dragMpos));
        if (Input::PointerUp()) {
            m_camDrag = false;
            changed = true;
        }
    }
    if (const float axis = Input::Wheel().y; axis != 0.0f) {
        const float scale = CanvasManager::CameraScale();
        // One wheel unit changes the scale by a quarter of its current value, so 2 becomes 2.5 or
        // 1.5, within the limits.
        const float zoomed = std::clamp(scale + axis * scale * 0.25f, MIN_CAMERA_SCALE, MAX_CAMERA_SCALE);
        const Vec2 position = CanvasManager::CameraPos();
        // Keeps the stage point under the pointer in place. With scale 1, position 0 and pointer
        // 100, zooming to 1.25 gives position 25, and (100 + 25) / 1.25 is 100 again. At a limit
        // the scale difference is 0 and the camera stays put.
        CanvasManager::SetCameraPos(position + ((pointer + position) / scale) * (zoomed - scale));
        CanvasManager::SetCameraScale(zoomed);
        changed = true;
    }
    // A pan is reported once, on release, and a wheel step at once; the position is sent with the
    // scale divided out.
    if (changed) {
        EditorInteractManager::OnPreviewUpdateCamPosScale(CanvasManager::CameraPos() / CanvasManager::CameraScale(),
                                                          CanvasManager::CameraScale());
    }
}

}  // namespace quillora::devtools
