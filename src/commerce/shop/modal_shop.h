#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Button;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace quillora::inline platform

namespace quillora::commerce {

/// The shop: tabs of rubies, tickets and points, a deal row above the list of products, the three counters, and the
/// way to the offer wall. Ruby and ticket rows sell store products; point rows exchange offer-wall points.
class ModalShop : public ui::KSUIModal {
public:
    static constexpr const char* CONTENT = "Content";
    static constexpr const char* DEAL_WRAP = "DealWrap";
    static constexpr const char* NAV_TAB = "NavTab";
    static constexpr const char* TAB_POINTS = "pointsToggle";
    static constexpr const char* TAB_RUBIES = "rubiesToggle";
    static constexpr const char* TAB_TICKETS = "ticketsToggle";
    static constexpr const char* COINS_COUNTER = "coinsCounter";
    static constexpr const char* TICKETS_COUNTER = "ticketsCounter";
    static constexpr const char* RUBIES_COUNTER = "rubiesCounter";
    static constexpr const char* BTN_CLOSE = "BtnClose";
    static constexpr const char* BTN_BLOCK = "block";
    static constexpr const char* BTN_TAPJOY = "BtnTapjoy";
    /// How long the offer wall's loading dialog stays at most.
    static constexpr double OFFER_WALL_WAIT_SECONDS = 5.0;

    static void Describe(ComponentType<ModalShop>& type);

    /// The shop that is open now.
    static Handle<ModalShop> instance();
    /// Opens the shop in the story while one is played, else in the lobby. `tab` is "ruby", "ticket" or "point".
    static Handle<ModalShop> Show(bool showHeader, bool canCloseAllModals, std::optional<std::string> tab);

    void Init() override;
    void Remap() override;
    void ExecuteAfterOneFrame() override;

    void SetTab(const std::string& toggleName);
    void OnTabChange(Toggle& toggle);
    void LoadItems(const std::string& tabType);
    void Refresh();
    void RequestShopProduct(Action OnFinish, Action OnError);
    /// Opens the offer wall, and asks for the user's points when it closes.
    Routine TapJoy();
    void StartTapJoy();
    static std::string CheckAssetPath(const std::string& path, const std::string& onMissingReturn);
    void ClearObjects();
    void Close() { HideAll(); }
    /// The rows of the list, without the deal.
    std::vector<Handle<Object>> ItemObjList() const;

    Handle<Object> Content;
    Handle<Object> DealWrap;
    Handle<ToggleGroup> NavBar;
    Handle<Button> BtnClose;
    Handle<Button> BtnBlock;
    Handle<Button> BtnTapjoy;
    Handle<Text> CoinsCounter;
    Handle<Text> RubiesCounter;
    Handle<Text> TicketsCounter;
    bool showFirstDeal = true;

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    template <class T>
    Handle<T> AddItem(const std::string& path, const std::string& paramName, ui::Param data, bool isDeal);
    void SelectRequestedTab();
    void CloseShop();

    Action m_OnActivity;
    std::string currentToggleName;
};

}  // namespace quillora::commerce
