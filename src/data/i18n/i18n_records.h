#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/storage/binary_io.h"
#include "platform/codec/json.h"
#include "platform/codec/msg_pack.h"
#include "platform/core/ordered_map.h"

// The languages that the server offers and the text table of each.
namespace quillora::data {

/// The server's language ids. 0 means that the user has not chosen one yet.
struct Language {
    static constexpr std::int32_t LANG_EN = 1;
    static constexpr std::int32_t LANG_ES = 2;
    static constexpr std::int32_t LANG_DE = 3;
    static constexpr std::int32_t LANG_FR = 4;
    static constexpr std::int32_t LANG_PR = 5;
    static constexpr std::int32_t LANG_RU = 6;
    static constexpr std::int32_t LANG_ZH = 7;
    static constexpr std::int32_t LANG_JA = 8;
    static constexpr std::int32_t LANG_TH = 9;
    static constexpr std::int32_t LANG_NL = 10;
    static constexpr std::int32_t LANG_SV = 11;
    static constexpr std::int32_t LANG_IT = 12;

    /// The languages whose story text takes the Asian font and keeps its size. A new list on every call.
    static std::vector<std::int32_t> NoBestFitLangs() { return {LANG_ZH, LANG_JA}; }
};

/// One language that the server offers.
struct LanguageMasterData {
    std::optional<std::string> Title;
    std::int32_t LanguageId = 0;
    /// Of the language's text table on the server.
    std::optional<std::string> Version;
    /// The ISO 639-1 code, such as "en".
    std::optional<std::string> isoName;

    /// From a map with "id", "title", "version" and "iso"; other keys are passed over.
    static std::shared_ptr<LanguageMasterData> Unpack(const MsgPack& value);
    /// From an object of the token reply, whose "id" may be a number or a text. A missing member raises.
    static std::shared_ptr<LanguageMasterData> FromJson(const Json& value);
};
using LanguageMasterDataPtr = std::shared_ptr<LanguageMasterData>;

/// One text of a table.
struct I18nMasterData {
    /// Of an entry's block in the cache file.
    static constexpr std::int32_t Version = 1;

    std::string I18nKey;
    std::string I18nValue;

    /// From a pair [key, text]; both are trimmed.
    static I18nMasterData Unpack(const MsgPack& value);
};

/// One language's text table, and its cache file:
///
///     int32 1 | text Version | int32 LanguageId | int32 N | N times: int32 L, then L bytes of
///                                                           int32 1 | text I18nKey | text I18nValue
///
/// where a text is its byte count in groups of 7 bits, then UTF-8.
struct I18nMaster {
    /// Of the cache file.
    static constexpr std::int32_t V = 1;

    std::optional<std::string> Version;
    std::int32_t LanguageId = 0;
    /// By key, compared exactly.
    OrderedMap<std::string, I18nMasterData> I18nDict;

    /// Raises for an absent version.
    void Write(content::BinaryWriter& writer) const;
    /// Raises for a file of another format, a damaged entry, a repeated key or missing bytes.
    static I18nMaster Read(content::BinaryReader& reader);
};
using I18nMasterPtr = std::shared_ptr<I18nMaster>;

}  // namespace quillora::data
