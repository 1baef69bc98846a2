/*
 * Holds the default paths as list macros and turns them into lookup functions. Each list is
 * expanded twice, into table rows by template_paths.cpp and into static getters here, so a key and
 * its path are written once and cannot drift apart. A getter hands its own name and its struct's
 * Map() to LookUpPath, which means the path is read at the time of the call and a changed row
 * shows at the next one. Screens and headers stand apart as plain constants that no table can
 * redirect.
 */
#pragma once

#include <string>
#include <string_view>

#include "platform/core/ordered_map.h"

// Code never spells the path of a dialog, window or in-game component: it asks these tables, as in
// `ModalName::MODAL_SHOP()`, so that TemplateManager can redirect an entry to a customised copy.

#define MODAL_TEMPLATES(ENTRY)                                                              \
    ENTRY(MODAL_MESSAGE, "Prefabs/Game/EngineV2/ModalMessage")                              \
    ENTRY(MODAL_PRODUCT_SETTING, "Prefabs/Modals/ModalProductSetting")                      \
    ENTRY(MODAL_EPISODE_SETTING, "Prefabs/Modals/ModalEpisodeSetting")                      \
    ENTRY(MODAL_USER_SETTING, "Prefabs/Modals/ModalUserSetting")                            \
    ENTRY(MODAL_GAME_SETTING, "Prefabs/Game/EngineV2/ModalGameSettingUI")                   \
    ENTRY(MODAL_NEWS, "Prefabs/Modals/ModalNews")                                           \
    ENTRY(MODAL_LOADING, "Prefabs/Modals/ModalLoading")                                     \
    ENTRY(MODAL_INPUT, "Prefabs/Game/EngineV2/ModalInput")                                  \
    ENTRY(MODAL_SEND_HEART, "Prefabs/Modals/ModalSendHeart")                                \
    ENTRY(MODAL_TICKET_PRIZE, "Prefabs/Modals/ModalTicketPrize")                            \
    ENTRY(MODAL_HEART_PRIZE, "Prefabs/Modals/ModalHeartPrize")                              \
    ENTRY(MODAL_SHOP, "Prefabs/Game/EngineV2/ModalShop")                                    \
    ENTRY(MODAL_CHAPTER_END, "Prefabs/Game/EngineV2/ModalChapterEnd")                       \
    ENTRY(MODAL_CHAPTER_START, "Prefabs/Modals/ModalChapterStart")                          \
    ENTRY(MODAL_CHAPTER_RESTART, "Prefabs/Modals/ModalChapterRestart")                      \
    ENTRY(MODAL_COMMAND_LIST, "Prefabs/Modals/ModalCommandList")                            \
    ENTRY(MODAL_CHAPTER_LIST, "Prefabs/Modals/ModalChapterList")                            \
    ENTRY(MODAL_SETTING, "Prefabs/Modals/ModalSetting")                                     \
    ENTRY(MODAL_SEASON, "Prefabs/Modals/ModalSeason")                                       \
    ENTRY(MODAL_DEBUG, "Prefabs/Modals/ModalDebug")                                         \
    ENTRY(MODAL_NOT_ENOUGH_RUBY, "Prefabs/Game/EngineV2/ModalNotEnoughRuby")                \
    ENTRY(MODAL_NOT_ENOUGH_TICKET, "Prefabs/Game/EngineV2/ModalNotEnoughTicket")            \
    ENTRY(MODAL_RUBY_PRIZE, "Prefabs/Modals/ModalRubyPrize")                                \
    ENTRY(MODAL_REVIEW, "Prefabs/Modals/ModalReview")                                       \
    ENTRY(MODAL_EPISODE_SELECT, "Prefabs/Modals/ModalEpisodeSelect")                        \
    ENTRY(MODAL_SCROLLED_TEXT, "Prefabs/Game/EngineV2/ModalScrolledText")                   \
    ENTRY(MODAL_SURVEY, "Prefabs/Modals/ModalSurvey")                                       \
    ENTRY(MODAL_AD, "Prefabs/Game/EngineV2/ModalAd")                                        \
    ENTRY(MODAL_DRAMA_RECOMMEND, "Prefabs/Modals/ModalDramaRecommend")                      \
    ENTRY(MODAL_GAME_COMMON_MENU, "Prefabs/Game/Engine/ModalGameCommonMenu")                \
    ENTRY(MODAL_GAME_COMMON_MENU_STATIC, "Prefabs/Game/EngineV2/ModalGameCommonMenuStatic") \
    ENTRY(MODAL_LIST, "Prefabs/Game/EngineV2/ModalList")                                    \
    ENTRY(MODAL_GAME_END, "Prefabs/Game/EngineV2/ModalGameEnd")                             \
    ENTRY(MODAL_CHOICE_VIDEO_BONUS_MANUAL, "Prefabs/Modals/ModalChoiceVideoBonusManual")    \
    ENTRY(MODAL_NEXT_CHAPTER_TITLE, "Prefabs/Modals/NewChapterTitle")                       \
    ENTRY(MODAL_LANGUAGE, "Prefabs/Modals/ModalLanguage")

// One more ENTRY line adds both the row and the getter of a new window. Each line but the last
// must end in a backslash, or the list stops there.
#define WINDOW_TEMPLATES(ENTRY)                           \
    ENTRY(PRODUCT_PAGE, "Prefabs/Modals/ProductPage")     \
    ENTRY(EPISODE_PAGE, "Prefabs/Modals/EpisodePage")     \
    ENTRY(CHARACTER_PAGE, "Prefabs/Modals/CharacterPage") \
    ENTRY(LANGUAGE_PAGE, "Prefabs/Modals/LanguagePage")   \
    ENTRY(LOGIN_LANGUAGE_PAGE, "Prefabs/Modals/LoginLanguagePage")

// LOADING_UI is a key of ENGINE_V2_TEMPLATES too, with another path. The two do not clash, because
// each struct has its own table: by default GAME_COMPONENT::LOADING_UI() gives
// "Prefabs/Game/LoadingUI" and ENGINE_V2_COMPONENT::LOADING_UI() gives
// "Prefabs/Game/EngineV2/LoadingUI".
#define GAME_TEMPLATES(ENTRY)                                       \
    ENTRY(CHAPTER_START_UI, "Prefabs/Game/ChapterStartUI")          \
    ENTRY(CHAPTER_END_UI, "Prefabs/Game/ChapterEndUI")              \
    ENTRY(LOADING_UI, "Prefabs/Game/LoadingUI")                     \
    ENTRY(FADE_SCREEN_UI, "Prefabs/Game/FadeScreenUI")              \
    ENTRY(POPUP_UI, "Prefabs/Game/PopupUI")                         \
    ENTRY(NAME_INPUT_UI, "Prefabs/Game/NameInputUI")                \
    ENTRY(JUMP_COMMAND_INPUT_UI, "Prefabs/Game/JumpCommandInputUI") \
    ENTRY(BACKGROUND_NODE, "Prefabs/Game/BackgroundNode")           \
    ENTRY(CHARACTER_NODE, "Prefabs/Game/CharacterNode")             \
    ENTRY(CHARACTER_PACK_NODE, "Prefabs/Game/CharacterPackNode")

// File names do not follow from the keys: INDIVIDUAL_MAIN_MENU leads to MainMenuUI and
// QUESTION_UI_CHOICE to QuestionChoice, so a path has to be looked up and cannot be built from its
// key. A key may stand only once in a list, since a second one would define the same getter again
// and not compile.
#define ENGINE_V1_TEMPLATES(ENTRY)                                                      \
    ENTRY(CHARACTER_MODEL, "Prefabs/Game/EngineV1/CharacterModel")                      \
    ENTRY(GAME_HISTORY_UI, "Prefabs/Game/EngineV1/GameHistoryUI")                       \
    ENTRY(GAME_TEXT_UI, "Prefabs/Game/EngineV1/GameTextUI")                             \
    ENTRY(GAME_UI, "Prefabs/Game/EngineV1/GameUI")                                      \
    ENTRY(IN_GAME_DEBUG_UI, "Prefabs/Game/EngineV1/InGameDebugUI")                      \
    ENTRY(IN_GAME_SETTINGS_DEBUG_UI, "Prefabs/Game/EngineV1/InGameSettingsDebugUI")     \
    ENTRY(CHARACTER_CUSTOMIZATION_UI, "Prefabs/Game/EngineV1/CharacterCustomizationUI") \
    ENTRY(QUESTION_UI, "Prefabs/Game/EngineV1/QuestionUI")                              \
    ENTRY(QUESTION_UI_CHOICE, "Prefabs/Game/EngineV1/QuestionChoice")                   \
    ENTRY(PREMIUM_UI_CHOICE, "Prefabs/Game/EngineV1/PremiumChoice")                     \
    ENTRY(INDIVIDUAL_MAIN_MENU, "Prefabs/Game/EngineV1/MainMenuUI")                     \
    ENTRY(SPLASH_SCREEN, "Prefabs/Game/EngineV1/SplashScreen")                          \
    ENTRY(INDIVIDUAL_CNF_FILE, "Individual/config")                                     \
    ENTRY(SHOP_TICKET_ITEM, "Prefabs/Items/ShopTicketItem")                             \
    ENTRY(SHOP_RUBY_ITEM, "Prefabs/Items/ShopRubyItem")                                 \
    ENTRY(SHOP_COIN_ITEM, "Prefabs/Items/ShopCoinItem")                                 \
    ENTRY(SHOP_DEAL_RUBY_ITEM, "Prefabs/Items/ShopDealRubyItem")                        \
    ENTRY(SHOP_DEAL_TICKET_ITEM, "Prefabs/Items/ShopDealTicketItem")                    \
    ENTRY(SHOP_DEAL_POINT_ITEM, "Prefabs/Items/ShopDealPointItem")                      \
    ENTRY(SHOP_HEADER, "Prefabs/Items/ShopHeader")                                      \
    ENTRY(SHOP_EXCHANGE_TICKET_ITEM, "Prefabs/Items/ExchangeTicketItem")                \
    ENTRY(SHOP_EXCHANGE_RUBY_ITEM, "Prefabs/Items/ExchangeRubyItem")                    \
    ENTRY(SHOP_EXCHANGE_COIN_ITEM, "Prefabs/Items/ExchangeCoinItem")                    \
    ENTRY(SHOP_HEADER_RUBY_ITEM, "Prefabs/Headers/Items/HeaderRubyItem")                \
    ENTRY(SHOP_HEADER_TICKET_ITEM, "Prefabs/Headers/Items/HeaderTicketItem")

// Code can change generation by changing the struct only for the keys both lists have. SHOP_ITEM,
// SHOP_DEAL_ITEM, HEADER_COUNTER_ITEM and LOADING_UI are not in ENGINE_V1_TEMPLATES, and its items
// per currency, such as SHOP_RUBY_ITEM, are not here. SHOP_HEADER, SHOP_HEADER_RUBY_ITEM,
// SHOP_HEADER_TICKET_ITEM and INDIVIDUAL_CNF_FILE have the same default path in both, so a change
// to one of those assets reaches both generations.
#define ENGINE_V2_TEMPLATES(ENTRY)                                                      \
    ENTRY(CHARACTER_MODEL, "Prefabs/Game/EngineV2/CharacterModel")                      \
    ENTRY(GAME_HISTORY_UI, "Prefabs/Game/EngineV2/GameHistoryUI")                       \
    ENTRY(GAME_TEXT_UI, "Prefabs/Game/EngineV2/GameTextUI")                             \
    ENTRY(GAME_UI, "Prefabs/Game/EngineV2/GameUI")                                      \
    ENTRY(LOADING_UI, "Prefabs/Game/EngineV2/LoadingUI")                                \
    ENTRY(IN_GAME_DEBUG_UI, "Prefabs/Game/EngineV2/InGameDebugUI")                      \
    ENTRY(IN_GAME_SETTINGS_DEBUG_UI, "Prefabs/Game/EngineV2/InGameSettingsDebugUI")     \
    ENTRY(CHARACTER_CUSTOMIZATION_UI, "Prefabs/Game/EngineV2/CharacterCustomizationUI") \
    ENTRY(QUESTION_UI, "Prefabs/Game/EngineV2/QuestionUI")                              \
    ENTRY(QUESTION_UI_CHOICE, "Prefabs/Game/EngineV2/QuestionChoice")                   \
    ENTRY(PREMIUM_UI_CHOICE, "Prefabs/Game/EngineV2/PremiumChoice")                     \
    ENTRY(INDIVIDUAL_MAIN_MENU, "Prefabs/Game/EngineV2/MainMenuUI")                     \
    ENTRY(SPLASH_SCREEN, "Prefabs/Game/EngineV2/SplashScreen")                          \
    ENTRY(INDIVIDUAL_CNF_FILE, "Individual/config")                                     \
    ENTRY(SHOP_ITEM, "Prefabs/Game/EngineV2/ShopItem")                                  \
    ENTRY(SHOP_DEAL_ITEM, "Prefabs/Game/EngineV2/ShopDealItem")                         \
    ENTRY(SHOP_HEADER, "Prefabs/Items/ShopHeader")                                      \
    ENTRY(SHOP_HEADER_RUBY_ITEM, "Prefabs/Headers/Items/HeaderRubyItem")                \
    ENTRY(SHOP_HEADER_TICKET_ITEM, "Prefabs/Headers/Items/HeaderTicketItem")            \
    ENTRY(HEADER_COUNTER_ITEM, "Prefabs/Game/EngineV2/HeaderCounterItem")

// For MODAL_SHOP this defines MODAL_SHOP(), which returns LookUpPath(Map(), "MODAL_SHOP"), with
// Map() taken from the struct the macro is expanded in. The path argument is ignored, but it must
// be there to fit the ENTRY(key, path) form of the lists. The getter returns a copy, so a string
// that a caller keeps does not follow a later change of the table.
#define TEMPLATE_PATH_GETTER(key, path) \
    static std::string key() {          \
        return LookUpPath(Map(), #key); \
    }

namespace quillora::ui {

using PathTable = OrderedMap<std::string, std::string>;

/// Throws when the table has no such key.
std::string LookUpPath(const PathTable& table, const std::string& key);

/// The dialog registry.
struct ModalName {
    // Not a prefix of every path in the table: MODAL_SHOP lies under "Prefabs/Game/EngineV2/" and
    // MODAL_GAME_COMMON_MENU under "Prefabs/Game/Engine/". Code that cuts this prefix off has to
    // check first that it is there.
    static constexpr std::string_view ROOT_DIR = "Prefabs/Modals/";
    // Gives the table itself, neither const nor a copy: a write through it changes what the
    // getters below return, and erasing a row makes its getter throw.
    static PathTable& Map();
    // MODAL_COMING_SOON is declared by hand after the list, so it compiles like the others
    // although Map() builds no row for it. It returns a path only if a row with that key has been
    // added at run time.
    MODAL_TEMPLATES(TEMPLATE_PATH_GETTER)
    TEMPLATE_PATH_GETTER(MODAL_COMING_SOON, "no entry, so reading it throws")
};

/// The lobby's windows.
struct WindowName {
    // Every default window path starts with this. ModalName has the same root, so the prefix alone
    // does not tell a window from a dialog.
    static constexpr std::string_view ROOT_DIR = "Prefabs/Modals/";
    static PathTable& Map();
    // The key is made from the function's name, so a row added for TURORIAL_RECOMMEND_PAGE must
    // use exactly this spelling to be found.
    WINDOW_TEMPLATES(TEMPLATE_PATH_GETTER)
    TEMPLATE_PATH_GETTER(TURORIAL_RECOMMEND_PAGE, "no entry, so reading it throws")
};

/// The oldest in-game components.
struct GAME_COMPONENT {
    // Both engine directories lie below this one, so a test for this prefix also matches paths
    // such as "Prefabs/Game/EngineV1/GameUI".
    static constexpr std::string_view ROOT_DIR = "Prefabs/Game/";
    static PathTable& Map();
    GAME_TEMPLATES(TEMPLATE_PATH_GETTER)
};

/// The first generation of the story's interface.
struct ENGINE_V1_COMPONENT {
    static constexpr std::string_view ROOT_DIR = "Prefabs/Game/EngineV1/";
    // This is itself a prefix of ROOT_DIR, so a path should be tested against ROOT_DIR first:
    // "Prefabs/Game/EngineV1/GameUI" matches both, "Prefabs/Items/ShopHeader" only this one and
    // "Individual/config" neither.
    static constexpr std::string_view ITEM_ROOT_DIR = "Prefabs/";
    static PathTable& Map();
    ENGINE_V1_TEMPLATES(TEMPLATE_PATH_GETTER)
};

/// The second generation, which is never remapped.
struct ENGINE_V2_COMPONENT {
    static constexpr std::string_view ROOT_DIR = "Prefabs/Game/EngineV2/";
    // Needed here only for SHOP_HEADER and the two SHOP_HEADER items, as SHOP_ITEM and
    // SHOP_DEAL_ITEM lie under ROOT_DIR.
    static constexpr std::string_view ITEM_ROOT_DIR = "Prefabs/";
    static PathTable& Map();
    ENGINE_V2_TEMPLATES(TEMPLATE_PATH_GETTER)
};

// Constants are read without parentheses, and no lookup can throw. Being `const char*`, two of
// them compared with == compare addresses and not text, so one side should be made a
// std::string_view first.
struct ScreenName {
    static constexpr const char* ROOT_DIR = "Prefabs/";
    static constexpr const char* LOGIN_SCREEN = "Prefabs/Screens/LoginScreen";
    static constexpr const char* TOP_SCREEN = "Prefabs/Screens/TopScreen";
    static constexpr const char* MYPAGE_SCREEN = "Prefabs/Screens/MyPageScreen";
    static constexpr const char* SHOP_SCREEN = "Prefabs/Screens/ShopScreen";
    static constexpr const char* SETTING_SCREEN = "Prefabs/Screens/SettingScreen";
    static constexpr const char* DEBUG_SCREEN = "Prefabs/Screens/SettingsDebugScreen";
    static constexpr const char* SEARCH_SCREEN = "Prefabs/Screens/SearchScreen";
    static constexpr const char* INDIVIDUAL_SCREEN = "Prefabs/Screens/IndividualScreen";
};

// These paths lack the leading "Prefabs/" of the screens, so the two kinds cannot be swapped.
// SHOP_HEADER here is "Headers/ShopHeader", while the getters of that name in the engine structs
// give "Prefabs/Items/ShopHeader" by default.
struct HeaderName {
    static constexpr const char* SHOP_HEADER = "Headers/ShopHeader";
    static constexpr const char* CHAPTER_START_HEADER = "Headers/ChapterStartHeader";
};

}  // namespace quillora::ui

#undef TEMPLATE_PATH_GETTER
