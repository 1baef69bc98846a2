/*
 * Names the operation codes once, so that the code that builds requests and the code that reads
 * replies share one spelling. ApiManager adds AN_COMMON to a request that takes analytics along,
 * and searches replies for MS_LANGUAGES and MS_I18N to find the entries to store. The first three
 * digits are shared by a group, and the last three number the codes inside it from 001.
 */
#pragma once

// The server's operation codes, each the text that a call map carries under "id". Codes that the app never sends are
// kept, since the server knows them by these names.
namespace quillora::api {

// A code has to stay text, since as a number "010001" would lose its leading zero. The members are
// pointers, so comparing two with == compares addresses; compare by content through std::string or
// std::string_view. Being static constexpr they are inline and need no definition in a .cpp file.
struct ApiDefine {
    static constexpr const char* CM_LOGIN = "010001";
    // 010002 has no name here, so a code cannot be worked out from its position in the list.
    static constexpr const char* CM_STORE_URL = "010003";
    static constexpr const char* CM_AD_URL = "010004";
    static constexpr const char* CM_INVITE = "010005";
    static constexpr const char* CM_CONSTANTS = "010006";
    static constexpr const char* CM_VIDEO_BONUS = "010007";
    static constexpr const char* DR_DETAIL = "020001";
    static constexpr const char* DR_RESOURCE = "020002";
    static constexpr const char* DR_RANKING = "020003";
    static constexpr const char* DR_LIST = "020004";
    static constexpr const char* DR_SEARCH = "020005";
    static constexpr const char* DR_FAVORITE = "020006";
    static constexpr const char* DR_ARCHIVED_MANIFEST = "020007";
    static constexpr const char* CH_DETAIL = "030001";
    static constexpr const char* CH_RANKING = "030002";
    static constexpr const char* CH_SEND_HEART = "030003";
    static constexpr const char* EP_DETAIL = "040001";
    static constexpr const char* EP_SCHEDULE = "040002";
    static constexpr const char* US_STATUS = "050001";
    static constexpr const char* US_DRAMA_HISTORY = "050002";
    static constexpr const char* US_FAVORITE_DRAMA = "050003";
    static constexpr const char* US_EPISODE_DATA_SAVE = "050004";
    static constexpr const char* US_EPISODE_DATA = "050005";
    static constexpr const char* US_EPISODE_DATA_RESET = "050006";
    static constexpr const char* US_LANGUAGE_SELECT = "050007";
    static constexpr const char* US_STORY_OPEN = "050008";
    static constexpr const char* US_STORY_RESTART = "050009";
    static constexpr const char* US_TIME_STAMP = "050010";
    static constexpr const char* US_TICKET_REFILL = "050011";
    static constexpr const char* US_UPDATE_EMAIL = "050012";
    static constexpr const char* US_HEART_REFILL = "050013";
    static constexpr const char* US_DRAMA_DATA = "050014";
    static constexpr const char* US_DRAMA_DATA_SAVE = "050015";
    static constexpr const char* US_DEBUG_CHAPTER_JUMP = "050016";
    static constexpr const char* US_STORY_END = "050017";
    static constexpr const char* US_GET_VIDEO_BONUS = "050018";
    static constexpr const char* US_STORY_JUMP = "050019";
    static constexpr const char* US_CHK_QUESTION_VIDEO_BONUS = "050020";
    static constexpr const char* US_GET_CHOICE_VIDEO_BONUS = "050021";
    static constexpr const char* SH_PRODUCT_LIST = "060001";
    static constexpr const char* SH_EXCHANGE_LIST = "060002";
    static constexpr const char* SH_DUMMY_PURCHASE = "060003";
    static constexpr const char* SH_EXCHANGE_ASSET = "060004";
    static constexpr const char* SH_PURCHASE_IOS = "060005";
    static constexpr const char* SH_PURCHASE_ANDROID = "060006";
    static constexpr const char* SH_PURCHASE_UDP = "060007";
    static constexpr const char* SH_PURCHASE_COMPLETE = "060008";
    // RequestLanguageList searches its reply for this code; a reply without it leaves the stored
    // list as it was.
    static constexpr const char* MS_LANGUAGES = "070001";
    // Looked up in the replies to both RequestI18nMaster and RequestLanguageSelect, so an entry
    // with this code does not tell which of them was sent.
    static constexpr const char* MS_I18N = "070002";
    static constexpr const char* LD_PRODUCT_LIST = "080001";
    static constexpr const char* LD_PURCHASE = "080002";
    static constexpr const char* RN_SUBSCRIBE = "090001";
    // After 090 the groups go on with 011 and not 100, so sorting the codes as text puts this
    // group between 010 and 020.
    static constexpr const char* AN_CHOICE = "011001";
    static constexpr const char* AN_COMMON = "011002";
    static constexpr const char* AN_SURVEY = "011003";
    static constexpr const char* AN_ERROR_REPORT = "011004";
    static constexpr const char* AN_STACK_TRACE_REPORT = "011005";
    static constexpr const char* AN_USER_VOLUME = "011006";
    static constexpr const char* DB_INIT = "012001";
    static constexpr const char* DB_ASSET_INIT = "012002";
    static constexpr const char* DB_ASSET_GRANT = "012003";
    static constexpr const char* DB_PACKAGE_LIST = "012004";
    static constexpr const char* GM_START = "013001";
    static constexpr const char* GM_AD_REWARD = "013002";
    static constexpr const char* GM_STATUS = "013003";
};

}  // namespace quillora::api
