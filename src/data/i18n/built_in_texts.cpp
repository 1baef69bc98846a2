#include "data/i18n/built_in_texts.h"

#include <algorithm>
#include <array>

#include "data/i18n/i18n_records.h"
#include "platform/core/runtime.h"
#include "platform/device/device_info.h"

namespace quillora::data::BuiltInTexts {
namespace {

struct Entry {
    std::string_view key;
    std::string_view english;
    std::string_view japanese;
};

// The same words as the sample drama's catalogue, so that a text does not change once the catalogue arrives.
constexpr std::array<Entry, 9> TABLE{{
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
    {TAP_TO_RETRY, "Tap the screen to try again", "画面をタップすると、もう一度接続します"},
}};

bool InJapanese(std::int32_t languageId) {
    return languageId == Language::LANG_JA || (languageId == 0 && Shared<DeviceInfo>().language == "ja");
}

}  // namespace

std::optional<std::string_view> Find(std::string_view key, std::int32_t languageId) {
    const auto* entry = std::ranges::find(TABLE, key, &Entry::key);
    if (entry == TABLE.end()) {
        return std::nullopt;
    }
    return InJapanese(languageId) ? entry->japanese : entry->english;
}

}  // namespace quillora::data::BuiltInTexts
