#pragma once

#include <vector>

#include "platform/render/sprite.h"
#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Button;
}

namespace quillora::episode {

/// Asks for one to five stars at the end of an episode. Five send the player to the store page and keep the prompt
/// away for a long while; fewer are thanked for. Send stays greyed out until a star is chosen. Every showing restarts
/// the wait before the next one.
class ModalReview : public ui::KSUIModal {
public:
    /// Seconds that must pass after the last showing: seven days.
    static constexpr double interval = 604800.0;
    /// Seconds after the last showing when a five-star rating stops keeping the prompt away: sixty-three days.
    static constexpr double resetInterval = 5443200.0;
    static constexpr int MAX_STARS = 5;

    static void Describe(ComponentType<ModalReview>& type);
    /// Whether the prompt may be shown now; a rating older than the reset interval is forgotten on the way.
    static bool IsOpenPopup();

    void Init() override;
    /// Lights the stars up to `star`, from 1 to 5.
    void OnReview(int star);
    void OnSubmit();
    void OnCancel();

    int StarNum() const { return starNum; }

    /// The five star buttons, in order.
    std::vector<Handle<Button>> stars;
    /// Usable only once a star has been chosen.
    Handle<Button> send;
    SpritePtr defaultSprite;
    SpritePtr pressedSprite;

protected:
    void OnCreate() override;

private:
    int starNum = 0;
};

}  // namespace quillora::episode
