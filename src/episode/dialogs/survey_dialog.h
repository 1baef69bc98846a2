#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Text;
class Toggle;
}  // namespace quillora::inline platform

namespace quillora::episode {

/// Asks the player to rate a few named aspects of the story, each on a row of toggles, and sends the ratings to the
/// server. The story opens it; it is filled one frame later from "title", "desc" (or "description") and "param" (names
/// between commas). Ids that the data does not give are those of the save being played.
class ModalSurvey : public ui::KSUIModal {
public:
    static constexpr const char* TEXT_TITLE = "TextTitle";
    static constexpr const char* TEXT_DESC = "TextDesc";
    static constexpr const char* ITEMS_CONT = "ItemsCont";
    static constexpr const char* ITEM = "Item";
    static constexpr const char* ITEM_LABEL = "ItemLabel";
    static constexpr const char* BTN_OK = "BtnOk";
    static constexpr const char* BTN_CANCEL = "BtnCancel";
    static constexpr const char* BTN_LINK_REVIEW = "LinkReview";

    using RatedCallback = std::function<void(bool)>;
    /// Ratings by item name, in the order the items were added.
    using Ratings = std::vector<std::pair<std::string, std::int32_t>>;

    static void Describe(ComponentType<ModalSurvey>& type);
    /// With the ids of the save being played.
    static Handle<ModalSurvey> Show(const std::string& title, const std::string& desc, const std::string& param,
                                    RatedCallback OnRated = {});
    static Handle<ModalSurvey> Show(ui::Params data);

    void Init() override;
    void Remap() override;
    void ExecuteAfterOneFrame() override;

    void Load();
    void AddItem(const std::string& label, const std::string& name);
    /// The toggle's place in its row is the rating: it and those before it come on, the rest go off.
    void OnChange(Toggle& toggle);
    void Submit();
    void OnSubmitFinish(bool success);
    void Cancel();
    /// Opens the app's page in the store.
    void AddReview();

    const Ratings& ItemList() const { return itemList; }

    Handle<Text> m_title;
    Handle<Text> m_desc;
    Handle<Object> m_content;
    Handle<Object> m_baseItem;

private:
    void Clear();
    std::string Description() const;
    std::int32_t* Rating(const std::string& name);

    Ratings itemList;
    RatedCallback OnRated;
    Handle<ui::KSUIBase> loading;
};

}  // namespace quillora::episode
