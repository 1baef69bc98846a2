#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/master/master_records.h"
#include "platform/render/sprite.h"
#include "ui/elements/ksui_kinds.h"

namespace quillora::inline platform {
class Button;
class Image;
class Text;
}  // namespace quillora::inline platform

namespace quillora::commerce {

/// A row that sells a store product: its amount, description and the store's price on its button.
class ShopProductItem : public ui::KSUIComponent {
public:
    static void Describe(ComponentType<ShopProductItem>& type);

    void Init() override;
    void Remap() override;
    void ExecuteAfterOneFrame() override;

    void SetTitle(const std::string& text);
    void SetDescription(const std::string& text);
    void SetDealTitle(const std::string& text);
    void SetPrice(const std::string& text);
    void SetUpperRightLabel(const std::string& text);
    void SetIcon(SpritePtr sprite);
    void SetLabelIcon(SpritePtr sprite);
    void SetBtnIcon(SpritePtr sprite);
    /// Each loads the picture at a resource path and sets it.
    void LoadIcon(const std::string& path);
    void LoadLabelIcon(const std::string& path);
    void LoadBtnIcon(const std::string& path);
    void OnClick();
    /// Buys the product through the server's debug purchase instead of the store, with the same dialogs.
    void RequestPurchase(const data::ShopProductMasterData& spmd);

    Handle<Button> m_Button;
    Handle<Text> m_dealTitle;
    Handle<Text> m_Title;
    Handle<Text> m_Description;
    Handle<Text> m_Price;
    Handle<Text> m_Points;
    Handle<Object> DealRibbon;
    Handle<Button> BtnEarnPoints;
    Handle<Text> m_BtnText;
    Handle<Image> m_MainIcon;
    Handle<Image> m_LabelIcon;
    Handle<Image> m_BtnIcon;
    Handle<Text> upperRightLabel;

private:
    struct Answers {
        Action success;
        Action failure;
        Action cancelled;
    };
    /// Shows the loading dialog and gives the purchase's answers, which close it and say how it went; a purchase that
    /// the player called off closes it without a word.
    Answers PurchaseAnswers();
};

/// A row that exchanges offer-wall points for rubies or tickets, or the row that leads to the offer wall.
class ExchangeProductItem : public ui::KSUIComponent {
public:
    static void Describe(ComponentType<ExchangeProductItem>& type);

    void Init() override;
    void Remap() override;
    void ExecuteAfterOneFrame() override;

    void SetPointNum(int points);
    void SetIcon(SpritePtr sprite);
    void SetLabelIcon(SpritePtr sprite);
    void SetBtnIcon(SpritePtr sprite);
    void LoadIcon(const std::string& path);
    void LoadLabelIcon(const std::string& path);
    void LoadBtnIcon(const std::string& path);
    void OnClick();
    void RequestExchange(const data::ExchangeProductMasterData& epmd);

    Handle<Button> m_Button;
    Handle<Text> m_Title;
    Handle<Text> m_Description;
    Handle<Text> m_PointTxt;
    Handle<Text> m_BtnText;
    Handle<Image> m_MainIcon;
    Handle<Image> m_LabelIcon;
    Handle<Image> m_BtnIcon;
    std::int32_t m_point = 0;

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace quillora::commerce
