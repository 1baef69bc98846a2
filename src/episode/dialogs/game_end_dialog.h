#pragma once

#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Button;
}

namespace quillora::episode {

/// After the last chapter of an episode: restart that chapter, reset the episode and start the drama again, pick
/// another episode, or look at recommended dramas.
class ModalGameEnd : public ui::KSUIModal {
public:
    static constexpr const char* BTN_RESTART_ALL = "BtnRestartAll";
    static constexpr const char* BTN_RESTART_CHP = "BtnRestartChapter";
    static constexpr const char* BTN_SEASON_SELECT = "BtnSeasonSelect";
    static constexpr const char* BTN_DRAMA_LINK = "BtnDramaLink";

    static void Describe(ComponentType<ModalGameEnd>& type);
    static Handle<ModalGameEnd> Show();

    void Init() override;
    void ExecuteAfterOneFrame() override;

    void RestartChapter();
    void RestartEpisode();
    void JumpDramaLik();

    Handle<Button> BtnRestartAll;
    Handle<Button> BtnRestartChapter;
    Handle<Button> BtnSeasonSelect;

private:
    Handle<Button> BtnDramaLink;
    bool isPushed = false;
};

}  // namespace quillora::episode
