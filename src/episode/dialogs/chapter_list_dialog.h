#pragma once

#include <functional>
#include <string>
#include <vector>

#include "episode/saves/save_records.h"
#include "ui/elements/ksui_modal.h"

namespace quillora::episode {

struct ChapterManifest;

/// A developer's list of every chapter of the running episode. A row moves the save to the start of its chapter
/// through the server's debug story-open, and the game starts again from the save the reply leaves.
class ModalChapterList : public ui::KSUIModal {
public:
    static constexpr const char* SETTING_ITEM = "Items/SettingItem";
    static constexpr const char* SETTING_ITEM_TOGGLE = "Items/SettingItemToggle";
    static constexpr const char* LINE_ITEM = "Items/LineItem";

    static void Describe(ComponentType<ModalChapterList>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override;
    void Resume() override;

    void ClearObjects();
    void LoadItems();
    void ChangeChapter(const UserSaveData& saveData, const ChapterManifest& chap);
    void AddSettingItem(const std::string& title, std::function<void()> cb);
    void AddLine();
    void AddSettingItemToggle(const std::string& title, bool toggleVar, std::function<void(bool)> cb);

    /// The container of the rows.
    Handle<Object> m_Content;
    /// The rows and lines made, so that a rebuild can remove them.
    std::vector<Handle<Object>> m_SettingObjList;
};

}  // namespace quillora::episode
