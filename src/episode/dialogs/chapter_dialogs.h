#pragma once

#include "data/master/master_records.h"
#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Button;
class Text;
}  // namespace quillora::inline platform

namespace quillora::episode {

/// After a chapter below the episode's released count: continue with the next chapter for a ticket, restart this one,
/// or look at recommended dramas. It is opened with "DramaMasterData" and "EpisodeMasterData".
class ModalChapterEnd : public ui::KSUIModal {
public:
    static constexpr const char* BTN_END_GAME = "BtnEndGame";
    static constexpr const char* BTN_RESTART_CHP = "BtnRestartChapter";
    static constexpr const char* BTN_RESTART_CHP_T = "BtnRestartWithTicket";
    static constexpr const char* BTN_CONTINUE_ON = "BtnContinue";
    static constexpr const char* BTN_DRAMA_LINK = "BtnDramaLink";

    static void Describe(ComponentType<ModalChapterEnd>& type);
    static Handle<ModalChapterEnd> Show();

    void Init() override;
    void ExecuteAfterOneFrame() override;

    void OnContinue();
    void RestartChaptr();
    void JumpDramaLik();

    Handle<Button> BtnEndGame;
    Handle<Button> BtnRestartChapter;
    Handle<Button> BtnContinueOn;

protected:
    void OnDestroy() override;

private:
    Handle<Button> BtnRestartWithTicket;
    Handle<Button> BtnDramaLink;
    bool isPushed = false;
};

/// After the last released chapter: start the next one or restart this one. The backdrop closes it.
class ModalChapterStart : public ui::KSUIModal {
public:
    static constexpr const char* BTN_RESTART_CHP = "BtnRestartChapter";
    static constexpr const char* BTN_RESTART_CHP_T = "BtnRestartWithTicket";
    static constexpr const char* BTN_CONTINUE = "BtnContinue";
    static constexpr const char* BTN_BLOCK = "block";
    static constexpr const char* LBL_TITLE = "m_title";
    static constexpr const char* LBL_BUTTON = "Label";

    static void Describe(ComponentType<ModalChapterStart>& type);

    void Init() override;
    void Load();
    void OnStartEpisode();
    void OnRestartEpisode();
    void OnBackToHome();

    Handle<Text> m_title;
    Handle<Text> m_start_next_chapter;
    Handle<Text> m_restart_chapter;

protected:
    void OnDestroy() override;

private:
    data::DramaMasterDataPtr dmd;
    data::EpisodeMasterDataPtr emd;
    Handle<Button> BtnRestartChapter;
    Handle<Button> BtnRestartWithTicket;
    Handle<Button> BtnContinue;
    Handle<Button> BtnBlock;
};

/// Continues with the chapter after the save's: asks the server, then plays the save its reply left. `onStarted` runs
/// just before the play starts.
void StartNextChapter(const data::DramaMasterDataPtr& drama, const data::EpisodeMasterDataPtr& episode,
                      std::function<void()> onStarted);
/// Asks the server to restart a chapter, then plays the save its reply left; `onSuccess` runs first. With
/// `freshStoryLog` the restarted play begins its story log anew.
void RestartChapter(data::DramaMasterDataPtr drama, std::int32_t dramaId, std::int32_t episodeId,
                    std::int32_t chapterId, std::int32_t slot, std::function<void()> onSuccess,
                    bool freshStoryLog = false);
/// Whether the player may go on: with a ticket, or for nothing when `free` holds. Opens the ticket dialog otherwise.
bool HasTicketOrAsk(bool free = false);

}  // namespace quillora::episode
