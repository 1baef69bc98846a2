/*
 * Serves a fixed table of interface texts in two languages, compiled into the app so that it needs
 * neither network nor cache. Find looks the key up and lets InJapanese pick the column.
 * MasterDataManager::FindText turns to it after the downloaded table, so a server text of the same
 * key takes precedence.
 */
#include "data/i18n/built_in_texts.h"

#include <algorithm>
#include <array>

#include "data/i18n/i18n_records.h"
#include "platform/core/runtime.h"
#include "platform/device/device_info.h"

namespace quillora::data::BuiltInTexts {
namespace {

// The views point at string literals, which live as long as the program, so a caller may keep what
// Find returns without copying it.
struct Entry {
    std::string_view key;
    std::string_view english;
    std::string_view japanese;
};

// The same words as the sample drama's catalogue, so that a text does not change once the catalogue arrives.
constexpr std::array<Entry, 23> TABLE{{
    {"NETWORK_DEFAULT_ERROR", "The connection failed. Please check your network and try again.",
     "通信に失敗しました。ネットワークを確認して、もう一度お試しください。"},
    {"MAINTENANCE_MESSAGE", "The story is being looked after just now. Please come back a little later.",
     "ただいまメンテナンス中です。しばらくしてからもう一度お越しください。"},
    {"FORCE_UPDATE_MESSAGE", "A new version is out. Please update to go on reading.",
     "新しいバージョンがあります。続けて読むにはアップデートしてください。"},
    {"DOWNLOAD_FAILED_MESSAGE", "The story could not be downloaded. Check your connection and try again.",
     "ストーリーをダウンロードできませんでした。通信環境を確認して、もう一度お試しください。"},
    {"RESOURCES_NOT_FOUND", "Some pictures could not be found.", "一部の画像が見つかりませんでした。"},
    {"ERROR", "Something went wrong. Please try again.", "エラーが発生しました。もう一度お試しください。"},
    {"CANCEL", "Cancel", "キャンセル"},
    {"CLOSE", "Close", "閉じる"},
    {TAP_TO_RETRY, "Click the screen to try again", "画面をクリックすると、もう一度接続します"},
    {STORY_LOG_LINE, "{0}: {1}", "{0}：{1}"},
    // The simulated store's sheet and ads, which no drama's catalogue needs to know.
    {"SIMULATED_AD", "Simulated ad", "広告（シミュレーション）"},
    {"SIMULATED_OFFER_WALL", "Simulated offer wall", "オファーウォール（シミュレーション）"},
    {"SIMULATED_AD_NOTICE", "No real ad is shown and nothing is sent.", "実際の広告は流れず、何も送信されません。"},
    {"SIMULATED_AD_SECONDS", "{0} s", "あと{0}秒"},
    {"SIMULATED_AD_OVER", "The video is over", "動画が終わりました"},
    {"SIMULATED_AD_SKIP", "Skip", "スキップ"},
    {"SIMULATED_STORE", "SIMULATED STORE", "ストア（シミュレーション）"},
    {"SIMULATED_STORE_NOTICE", "No money is taken and nothing leaves this computer.",
     "料金はかからず、このコンピューターの外には何も送られません。"},
    {"SIMULATED_STORE_BUY", "Buy", "購入する"},
    {"SIMULATED_OFFER_WALL_NETWORK", "Simulated offer wall network", "オファーウォールのネットワーク"},
    {"SIMULATED_ENGINE_ADS", "Simulated engine ad service", "エンジンの広告サービス"},
    {"SIMULATED_INTERSTITIAL_NETWORK", "Simulated interstitial network", "インタースティシャル広告のネットワーク"},
}};

// The device's language counts only while the id is 0. On a Japanese device, id 0 gives Japanese,
// but id 4 gives English, because the user has chosen a language that the table lacks.
bool InJapanese(std::int32_t languageId) {
    return languageId == Language::LANG_JA || (languageId == 0 && Shared<DeviceInfo>().language == "ja");
}

}  // namespace

std::optional<std::string_view> Find(std::string_view key, std::int32_t languageId) {
    // Keys are compared exactly, case included. The scan is linear, which is enough for a table
    // this small.
    const auto* entry = std::ranges::find(TABLE, key, &Entry::key);
    if (entry == TABLE.end()) {
        return std::nullopt;
    }
    // Placeholders such as "{0}" come back unfilled, so the caller has to put the values in.
    return InJapanese(languageId) ? entry->japanese : entry->english;
}

}  // namespace quillora::data::BuiltInTexts
