#pragma once

#include <memory>

#include "api/play/episode_play.h"
#include "content/resources/game_res_provider.h"
#include "engine/story_play.h"

namespace quillora::episode {

/// How the libraries below reach the play manager without knowing it: the engine's play interface, the request
/// layer's save merge and the resource source's asset index. It keeps nothing itself and asks the current manager on
/// every call, so a call that arrives when there is none does nothing.
class PlayBridge : public engine::StoryPlay, public api::EpisodePlay, public content::DramaAssetIndex {
public:
    /// Hands the bridge to the request layer and, when no resource source is installed yet, installs the drama's.
    static void Install();

    // engine::StoryPlay
    bool HasLoadedSave() const override;
    engine::Expressions* Variables() override;
    void AppendHistory(int commandId) override;
    void SaveGame(int commandId) override;
    void EndChapter(bool forEpisodeEnd) override;
    void JumpToChapter(const std::string& episodeName, const std::string& chapterName) override;
    void JumpCommand(int commandId) override;
    void AutoStop() override;
    std::string PlayerName() const override;
    void PushMetric(const std::string& key, const std::string& value) override;
    bool TakeChoiceMade() override;

    // api::EpisodePlay
    std::int32_t CurrentEpisodeId() const override;
    void ResponseSaveData(const MsgPack& reply) override;
    void DeleteBackupData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot) override;
    void DeleteSaveData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot) override;

    // content::DramaAssetIndex
    std::optional<std::string> PackageName() const override;
    std::optional<std::string> FindHash(const std::string& assetPath) const override;
};

}  // namespace quillora::episode
