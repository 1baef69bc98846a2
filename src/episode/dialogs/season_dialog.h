#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Button;
class Text;
}  // namespace quillora::inline platform

namespace quillora::episode {

/// The list of the drama's episodes ("seasons"), each with its downloaded picture and title, from which the player
/// picks the one to play. The choice is remembered, and a start with autoload plays the remembered episode at once.
/// It can open before the lobby or the story interface exists: then it goes into the scene's "Overlay/Modal" layer.
class ModalSeason : public ui::KSUIModal {
public:
    static constexpr const char* M_TITLE = "m_title";
    static constexpr const char* M_ITEM_LIST = "m_itemList";
    static constexpr const char* M_ITEM = "m_item";
    static constexpr const char* M_CLOSE = "m_close";
    static constexpr const char* M_BACK = "m_back";
    /// Shown after the prologue only: leaves the story for the home screen.
    static constexpr const char* M_HOME = "m_home";
    /// A line under the title, hidden when the template leaves it empty.
    static constexpr const char* M_MESSAGE = "m_message";
    static constexpr const char* M_ITEM_TITLE = "m_itemTitle";
    static constexpr const char* M_ITEM_IMAGE = "m_itemImage";
    static constexpr const char* M_SELECTED_SEASON = "m_selectedSeason";
    /// The preference that holds the id of the episode last chosen here.
    static constexpr const char* LAST_EPISODE_KEY = "lastEpId";
    static constexpr const char* OVERLAY = "Overlay";
    static constexpr const char* OVERLAY_MODAL = "Modal";

    static void Describe(ComponentType<ModalSeason>& type);
    /// Opens the picker over whatever is there: the story while one is played, the lobby, or the bare scene.
    static Handle<ModalSeason> Show(bool canClose, int currentEpIdx, bool autoLoadLastEp);

    void Init() override;
    void Remap() override;
    void ExecuteAfterOneFrame() override;

    /// Fetches the manifest and the pictures and fills the list, or starts the remembered episode.
    Routine Load(bool autoLoad);
    void AddItem(const std::string& title, TexturePtr image, std::function<void()> cb, int index);
    /// Destroys every item of the list.
    void Clear();
    void Close();

    Handle<Text> m_title;
    Handle<Object> m_itemList;
    Handle<Button> m_item;
    Handle<Button> m_close;
    Handle<Button> m_back;
    /// The position in the list of the item to mark; -1 marks none.
    int currentSeason = -1;
    bool autoLoadLastEp = false;
    /// Opened as the prologue ends: the list leaves the prologue out and offers the way home.
    bool afterPrologue = false;

protected:
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    /// A row of the list and whether it shows its picture now.
    struct Row {
        Handle<Object> item;
        /// Where its picture came from; empty for a row given its picture whole.
        std::string url;
        bool pictured = false;
    };

    /// Rows in view (and a little beyond) get their pictures, decoded at the size they are shown; rows further away
    /// give theirs back.
    void ShowPicturesInView();

    void Choose(std::int32_t dramaId, std::int32_t episodeId);
    void ShowFailure(const std::string& message);

    /// The loading overlay of the running load, so that every way out can close it.
    Handle<ui::KSUIBase> m_loading;
    std::vector<Row> m_rows;
};

}  // namespace quillora::episode
