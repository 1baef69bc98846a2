#pragma once

#include "data/master/master_records.h"
#include "lobby/settings/setting_item.h"
#include "ui/elements/ksui_modal.h"

namespace quillora::lobby {

/// What the two storage dialogs of a drama share: a row that starts an episode over on the server, and a row that
/// frees the room taken by the drama's downloaded files. The rows show what the save files and the asset folder hold
/// when they are built.
class DramaSettingModal : public ui::KSUIModal {
public:
    static void Describe(ComponentType<DramaSettingModal>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override;
    void Resume() override;
    virtual void LoadItems() = 0;
    void ClearObjects() { m_rows.ClearObjects(); }
    const std::vector<Handle<Object>>& Rows() const { return m_rows.Objects(); }

    /// Asks first, then resets the episode's save on the server, which deletes the local one.
    void ResetPrologueProgress();
    /// Asks first, then deletes the drama's downloaded files.
    void DeleteDramaFile();
    /// Deletes the files under the loading overlay, then builds the rows again.
    Routine DeleteAssets();

    Handle<Object> m_Content;
    /// Kept for the dialog's template; nothing reads it.
    bool downloadAssetFirstFlg = false;

protected:
    /// The episode whose save the reset row starts over.
    virtual std::int32_t ResetEpisodeId() const = 0;
    bool HasSave(std::int32_t episodeId) const;
    bool HasAssets() const;
    void AddSettingItem(const std::string& title, const std::string& item, Action cb) {
        m_rows.AddSettingItem(m_Content, title, item, std::move(cb));
    }
    void AddLine() { m_rows.AddLine(m_Content); }
    /// A row and the separator under it.
    void AddRow(const std::string& title, const std::string& item, Action cb);

    data::DramaMasterDataPtr m_drama;

private:
    SettingRows m_rows;
    /// Set while a reset's overlay covers the dialog, whose end must not rebuild the rows.
    bool m_keepRows = false;
};

/// A whole drama: its prologue (or its only episode) starts over, and its downloaded files go.
class ModalProductSetting : public DramaSettingModal {
public:
    static void Describe(ComponentType<ModalProductSetting>& type);

    void LoadItems() override;

protected:
    std::int32_t ResetEpisodeId() const override;
};

/// One episode of a drama: that episode starts over; the delete row still frees the whole drama's files.
class ModalEpisodeSetting : public DramaSettingModal {
public:
    static void Describe(ComponentType<ModalEpisodeSetting>& type);

    void Init() override;
    void LoadItems() override;
    /// Asks whether to download every chapter now; neither answer does anything yet.
    void DownloadAllAssets();

protected:
    std::int32_t ResetEpisodeId() const override;

private:
    data::EpisodeMasterDataPtr m_episode;
};

}  // namespace quillora::lobby
