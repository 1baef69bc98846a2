#pragma once

#include <vector>

#include "data/master/master_records.h"
#include "ui/elements/ksui_kinds.h"

namespace quillora::inline platform {
class Text;
}

namespace quillora::lobby {

class ScrollSlider;

/// The portal's first screen: the banner carousel and a row of thumbnails for each group that the server lists.
class TopScreen : public ui::KSUIWindow {
public:
    static constexpr const char* DRAMA_GROUP = "Items/DramaGroup";

    static void Describe(ComponentType<TopScreen>& type);

    void Init() override;
    void Resume() override;
    void LoadAllObject();
    void LoadDramaGroup(const std::shared_ptr<data::DramaGroupData>& group);
    /// The rows only: the carousel keeps its banners until it loads others.
    void ClearObjects();
    const std::vector<Handle<Object>>& Rows() const { return m_DramaGroupList; }

    Handle<Object> Content;
    Handle<ScrollSlider> slider;

private:
    std::vector<Handle<Object>> m_DramaGroupList;
};

/// A titled row of thumbnails; each opens its drama or episode.
class DramaGroup : public ui::KSUIComponent {
public:
    static void Describe(ComponentType<DramaGroup>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override;
    void SetTitle(const std::string& title);

    Handle<Text> m_Title;
    Handle<Object> Content;
};

/// A thumbnail of a row. Its picture stands in as the record's title and text.
class DramaGroupItem : public ui::KSUIComponent {
public:
    static void Describe(ComponentType<DramaGroupItem>& type);

    void ExecuteAfterOneFrame() override;
    void onClick();

    Handle<Object> MaskImage;
    Handle<Text> m_Title;
    Handle<Text> m_Text;
};

/// The player's points, tickets and rubies, kept up to date.
class UserAssetStatusItem : public ui::KSUIComponent {
public:
    static void Describe(ComponentType<UserAssetStatusItem>& type);

    void OnClick() {}

    Handle<Text> m_Point;
    Handle<Text> m_Ticket;
    Handle<Text> m_Ruby;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    int m_pointNum = -1;
    int m_ticketNum = -1;
    int m_rubyNum = -1;
};

}  // namespace quillora::lobby
