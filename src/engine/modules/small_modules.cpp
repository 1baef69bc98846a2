/*
 * Three command handlers answer true for a name they take and false for one they leave. The
 * achievement command is only accepted, and the metrics and survey commands act on the running
 * story at once. A video command is split in two steps: ApplyCommandToState writes the wanted clip
 * into the permanent state, and ApplyState later compares it with the applied state and calls the
 * player only on a difference.
 */
#include "engine/modules/small_modules.h"

#include "canvas/stage/camera_manager.h"
#include "content/resources/resources_provider.h"
#include "engine/command_engine.h"
#include "platform/core/log.h"
#include "platform/scene/component_type.h"

namespace quillora::engine {
namespace {

/// The desktop has no Android version to read, which counts as an old system.
constexpr int SYSTEM_VERSION = -1;
constexpr int LAST_VERSION_WITH_FILE_URLS = 9;

}  // namespace

bool SteamModule::ApplyCommandToState(std::string_view name, Args, State&, CommandEngine&) {
    return name == "unlock_achievement";
}

bool CommonModule::ApplyCommandToState(std::string_view name, Args args, State&, CommandEngine& engine) {
    if (name == "metrics") {
        Log::Info("<color='green'>Metrics: {}</color>", name);
        StoryPlay* play = engine.Play();
        // True means that the command was taken, not that something was recorded, so a metric
        // without a story or a loaded save is passed over quietly.
        if (args.empty() || !play || !play->HasLoadedSave()) {
            return true;
        }
        // A choice is counted once per real pick, so a replay of the line counts nothing.
        if (args[0] == "choice" && !play->TakeChoiceMade()) {
            return true;
        }
        // A metric without a second argument is pushed with an empty value.
        play->PushMetric(args[0], ArgAt(args, 1).value_or(""));
        return true;
    }
    if (name == "survey") {
        static constexpr std::string_view NAMES[] = {"title", "description", "param"};
        const NamedArgMap named = NamedArgs(args, 0, NAMES);
        if (StoryInterface* story = engine.Story()) {
            story->ShowSurvey(Lookup(named, "title"), Lookup(named, "description"), Lookup(named, "param"));
        }
        return true;
    }
    return false;
}

Json VideoModule::PermanentState::ToJson() const {
    return Json::Map({{"video", video}});
}

void VideoModule::PermanentState::ReadJson(const Json& value) {
    video = OptionalString(value, "video");
}

Json VideoModule::ImmediateState::ToJson() const {
    return Json::Map({{"video", video}});
}

void VideoModule::ImmediateState::ReadJson(const Json& value) {
    video = OptionalString(value, "video");
}

bool VideoModule::ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine&) {
    Log::Info("ApplyCommandToState name:{}", name);
    if (name == "video") {
        // Without a name there is nothing to play, as after "stopVideo".
        const std::string video = ArgAt(args, 0).value_or("");
        Log::Info("video: {}", video);
        state.Permanent<PermanentState>().video = video;
        return true;
    }
    if (name == "stopVideo") {
        // Stopping writes an empty name, so a later "video" with the same clip as before differs
        // again and starts it anew.
        state.Permanent<PermanentState>().video = "";
        return true;
    }
    return false;
}

void VideoModule::ApplyState(CommandEngine&, State& state, State& applied) {
    const std::optional<std::string>& wanted = state.Permanent<PermanentState>().video;
    // A reference into the applied state, so the assignment below updates the record itself.
    std::optional<std::string>& shown = applied.Permanent<PermanentState>().video;
    if (wanted == shown) {
        return;
    }
    // Recorded before the player is called, so applying an unchanged state again neither restarts
    // nor stops the clip. Absent and empty differ here, which at worst stops the player once more.
    shown = wanted;
    if (!wanted || wanted->empty()) {
        m_playingPath = "";
        canvas::CameraManager::StopVideo();
        return;
    }
    std::string path;
    if (const auto provider = content::ResourcesProvider::Provider()) {
        path = provider->GetResourcePath(*wanted).value_or("");
    }
    // With -1 against 9 the test holds, so the path from the provider gets the file scheme in
    // front.
    if (SYSTEM_VERSION <= LAST_VERSION_WITH_FILE_URLS) {
        path = "file://" + path;
    }
    m_playingPath = path;
    canvas::CameraManager::Video(path);
}

void VideoModule::StateFromJSON(const Json& json, State& state) {
    state.permanent.FromJson<PermanentState>(json);
    state.immediate.FromJson<ImmediateState>(json);
}

REGISTER_COMPONENT(SteamModule, Component);
REGISTER_COMPONENT(CommonModule, Component);
REGISTER_COMPONENT(VideoModule, Component);

}  // namespace quillora::engine
