#pragma once

#include <cstdint>
#include <string>

#include "ui/elements/ksui_kinds.h"

namespace quillora::inline platform {
class Button;
class Image;
class Text;
}  // namespace quillora::inline platform

namespace quillora::commerce {

/// The art of each currency, the same wherever a count or a product of it shows.
inline constexpr const char* RUBY_ICON = "Images/Icons/diamondIcon";
inline constexpr const char* TICKET_ICON = "Images/Icons/ticketIcon";

/// The time left until the next free ticket as hours, minutes and seconds; whole days are not shown.
std::string RefillCountdownText(std::int64_t seconds);
/// An amount of points in the words that the shop's points tab uses, so that every reward and price names them alike.
std::string PointsText(std::int64_t points);

/// A bar of currency counters that other dialogs put at their top; each counter opens the shop on its own tab.
class ShopHeader : public ui::KSUIHeader {
public:
    static constexpr const char* SHOP_HEADER_CONTENT = "ShopHeaderContent";

    static void Describe(ComponentType<ShopHeader>& type);

    /// A new header in `container` each time; the ruby counter comes first.
    static Handle<ShopHeader> Show(Handle<Object> container, bool showTicketsHeader, bool showRubiesHeader,
                                   bool shopCanCloseAll);
    /// Hides only the header that was created last.
    static void Close();
    /// The bar that shows now, if one does.
    static Handle<ShopHeader> Current();

    void Init() override;

    Handle<Object> ShopHeaderContent;
    bool shopCanCloseAll = true;

protected:
    void OnCreate() override;
};

/// What the ruby and ticket counters share.
class HeaderCounterBase : public ui::KSUIComponent {
public:
    static constexpr const char* IMG_ICON = "ImgIcon";
    static constexpr const char* TXT_ITEM_COUNTER = "TxtItemCounter";
    static constexpr const char* BTN_OPEN_SHOP = "BtnOpenShop";

    static void Describe(ComponentType<HeaderCounterBase>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override;
    virtual void OnOpenShop() = 0;

    Handle<Button> BTN_OpenShop;
    Handle<Text> TXT_ItemCounter;
    Handle<Image> IMG_Icon;
    bool shopCanCloseAll = true;

protected:
    void OnUpdate() override;
    void ShowCount(std::int32_t count);
    virtual const char* IconPath() const = 0;
    virtual std::int32_t Count() const = 0;

    std::int32_t m_shown = 0;
};

class HeaderRubyItem : public HeaderCounterBase {
public:
    void SetRubyNum(int count) { ShowCount(count); }
    void OnOpenShop() override;

protected:
    const char* IconPath() const override { return RUBY_ICON; }
    std::int32_t Count() const override;
};

/// Also counts down to the next free ticket while a refill runs.
class HeaderTicketItem : public HeaderCounterBase {
public:
    static constexpr const char* COUNT_DOWN = "CountDown";
    static constexpr const char* COUNT_DOWN_TEXT = "CountDownText";

    static void Describe(ComponentType<HeaderTicketItem>& type);

    void SetTicketNum(int count) { ShowCount(count); }
    void OnOpenShop() override;
    void Init() override;
    void ExecuteAfterOneFrame() override;

    Routine Refresh();
    void OpenOrSetCounter(std::int64_t refillTime);
    void CloseCounter();

    Handle<Object> m_CoolDownObj;
    Handle<Text> m_CoolDownTime;
    bool counterOpen = false;

protected:
    /// A covering dialog deactivates the item and so ends the loop; it must run again when the item shows again.
    void OnEnable() override;
    const char* IconPath() const override { return TICKET_ICON; }
    std::int32_t Count() const override;

private:
    void StartRefresh();

    bool m_refreshWanted = false;
    RoutineHandle m_refresh;
};

}  // namespace quillora::commerce
