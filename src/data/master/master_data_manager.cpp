/*
 * Turns server replies into an indexed store of dramas, episodes, banner groups and constants, and
 * answers lookups on it. Dramas arrive through ResponseDramaList or directly through
 * SetDramaMasterData, which passes each episode on to the episode index, so one drama feeds two
 * maps that share their records by pointer. Constants are kept as optional text whatever their
 * wire type, and the typed getters parse that text at each call. OnCreate loads the cached
 * constants first, and a later non-empty reply replaces them and may rewrite the cache.
 */
#include "data/master/master_data_manager.h"

#include <algorithm>

#include "content/storage/file_io_manager.h"
#include "content/storage/file_util.h"
#include "data/editor_mode.h"
#include "data/master/constants.h"
#include "data/user/user_data_manager.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"
#include "platform/services/service_texts.h"

namespace quillora::data {
namespace {

// Compared with the whole group name in PutTopToQuillora, so a group under any other name is left
// as it is.
constexpr std::string_view OWN_DRAMAS_GROUP = "QUILLORA_TITLE";

/// The invariant culture's decimal: a point, an exponent, and commas between the digits before the point.
std::optional<double> ParseInvariantDouble(std::string_view text) {
    // Commas are dropped only before the first point or exponent: "1,234.5" splits into "1,234"
    // and ".5" and is parsed as "1234.5". With neither sign present the whole text counts as
    // digits, so "1,500" gives 1500.
    const size_t point = text.find_first_of(".eE");
    std::string whole(text.substr(0, point));
    std::erase(whole, ',');
    return ParseDouble(whole + std::string(point == std::string_view::npos ? "" : text.substr(point)));
}

/// A constant as the store keeps it: text as it is, a number as the server writes it in text ("12", "1.5"), null
/// as a null text. Nothing for any other kind.
std::optional<std::optional<std::string>> ConstantText(const MsgPack& value) {
    // The result has two layers: the outer optional says whether this kind can be stored, the
    // inner one is the text. A null therefore fills the outer and leaves the inner empty, while a
    // list leaves the outer empty.
    if (value.IsString() || value.IsNull()) {
        return value.AsOptionalString();
    }
    if (value.IsInteger()) {
        return std::to_string(value.AsInt64());
    }
    if (value.IsDouble()) {
        return FormatNumber(value.AsDouble());
    }
    return std::nullopt;
}

}  // namespace

REGISTER_COMPONENT(MasterDataManager, Component);

void MasterDataManager::OnCreate() {
    // A duplicate must leave before the steps below, or it would read the cache again for a store
    // that is being removed.
    if (RemoveIfDuplicate()) {
        return;
    }
    ShopProductResponseData = nullptr;
    DramaSearchResponseData = nullptr;
    LoadConstants();
    // The simulated store's sheet and ads speak the player's language too.
    Shared<ServiceTexts>().lookup = [](std::string_view key) -> std::optional<std::string> {
        // I18N answers with the key itself when it finds no text, so an answer equal to the key is
        // reported as no text.
        std::string text = I18N(key);
        return text == key ? std::nullopt : std::optional(std::move(text));
    };
}

Path MasterDataManager::ConstantsPath() {
    const Path path = content::FileIOManager::TemporaryCachePath() / MASTER_DATA_DIRECTORY / CONSTANTS_DATA_KEY;
    content::FileUtil::CreateDirectoryIfNotExist(path);
    return path;
}

void MasterDataManager::ResponseDramaList(const MsgPack& reply) {
    Log::Info("ResponseDramaList");
    // The groups are replaced as a whole, even by a reply without "drama_group", while the dramas
    // below are merged into the stored ones by id.
    m_topDramas.clear();
    ForEachMember(reply, [this](const std::string& key, const MsgPack& value) {
        Log::Info("ResponseDramaList.key:{}", key);
        if (key == "drama_group") {
            for (const MsgPack& group : value.AsArray()) {
                m_topDramas.push_back(DramaGroupData::Unpack(group));
            }
        } else if (key == "dmd_list") {
            for (const MsgPack& drama : value.AsArray()) {
                SetDramaMasterData(DramaMasterData::Unpack(drama));
            }
        }
    });
}

void MasterDataManager::ResponseConstantList(const MsgPack& reply) {
    // Returning before the clear keeps the constants already in use when the reply carries none.
    if (!reply.IsMap() || reply.Size() == 0) {
        return;
    }
    m_constants.clear();
    for (const auto& [key, value] : reply.AsMap()) {
        // One odd constant must not cost the player the sign-in.
        if (std::optional<std::optional<std::string>> text = ConstantText(value)) {
            // A null is stored under its key, which differs from leaving the key out: the getters
            // then answer 0 or an empty text instead of the caller's default.
            m_constants[key] = std::move(*text);
        } else {
            Log::Warning("The server's constant \"{}\" is neither text nor a number, and is left out", key);
        }
    }
    // Built from the stored map and not from the reply, so the cache holds the same converted
    // texts and leaves out the same odd entries. LoadConstants reads this form back.
    Json cache = Json::Map();
    for (const auto& [key, value] : m_constants) {
        cache.Set(key, Json(value));
    }
    // Without the version key the new set still serves this run, but the file on disk keeps its
    // earlier content. Editor mode neither writes nor reads the cache.
    if (m_constants.contains("constants_version") && !IsInEditorMode()) {
        const Path path = ConstantsPath();
        if (!content::FileIOManager::Write(path, AsBytes(cache.ToJson()))) {
            Log::Warning("The constants could not be cached in {}", path.string());
        }
    }
}

void MasterDataManager::SetDramaMasterData(DramaMasterDataPtr dmd) {
    // Checked before either map is touched, so a null changes nothing.
    if (!dmd) {
        throw Error("no drama record to store");
    }
    // A known id gets the new record in place of the old. Holders of the old pointer keep the old
    // data until they look the drama up again.
    m_dramas[dmd->DramaId] = dmd;
    for (const EpisodeMasterDataPtr& episode : dmd->EpisodeList) {
        SetEpisodeMasterData(episode);
    }
}

void MasterDataManager::SetEpisodeMasterData(EpisodeMasterDataPtr emd) {
    // The move is only a cast until the assignment runs, so the id can still be read for the key.
    // The pointer must not be null.
    m_episodes[emd->EpisodeId] = std::move(emd);
}

void MasterDataManager::PutTopToQuillora(std::int32_t dramaId) {
    for (const DramaGroupDataPtr& group : m_topDramas) {
        if (group->Name != OWN_DRAMAS_GROUP) {
            continue;
        }
        auto& banners = group->BannerList;
        const auto found = std::ranges::find_if(banners, [dramaId](const DramaGroupData::Banner& banner) {
            const std::int32_t* id = FindValue(banner, "drama_id");
            return id && *id == dramaId;
        });
        if (found != banners.end()) {
            // Brings the banner to the front and shifts those before it by one, keeping their
            // order: with dramas 3, 7, 9 and dramaId 9 the list becomes 9, 3, 7. A banner that is
            // already first stays put.
            std::rotate(banners.begin(), found, found + 1);
        } else {
            banners.insert(banners.begin(), DramaGroupData::Banner{{"drama_id", dramaId},
                                                                   {"episode_id", 0},
                                                                   {"thumbnail_type_id", ThumbnailType::PRODUCT_PT_M}});
        }
    }
}

DramaMasterDataPtr MasterDataManager::GetDramaMasterData(std::string_view packageName) const {
    for (const auto& [id, drama] : m_dramas) {
        // The map is keyed by id, so a package name needs a scan, unlike the overload that takes
        // an id.
        if (drama->PackageName == packageName) {
            return drama;
        }
    }
    return nullptr;
}

DramaMasterDataPtr MasterDataManager::GetDramaMasterData(std::int32_t dramaId) const {
    const auto found = m_dramas.find(dramaId);
    return found == m_dramas.end() ? nullptr : found->second;
}

EpisodeMasterDataPtr MasterDataManager::GetEpisodeMasterData(std::int32_t episodeId) const {
    const auto found = m_episodes.find(episodeId);
    return found == m_episodes.end() ? nullptr : found->second;
}

EpisodeMasterDataPtr MasterDataManager::GetEpisodeMasterDataByTitle(std::string_view title) const {
    for (const auto& [id, episode] : m_episodes) {
        if (episode->title == title) {
            return episode;
        }
    }
    return nullptr;
}

LocalProductMasterDataPtr MasterDataManager::GetLocalProduct(std::int32_t episodeId, std::string_view key) const {
    for (const auto& [id, product] : m_localProducts) {
        // Both parts must match, so the same key may be used by products of different episodes.
        if (product->EpisodeId == episodeId && product->Key == key) {
            return product;
        }
    }
    return nullptr;
}

bool MasterDataManager::IsPurchasedProduct(std::int32_t episodeId, std::string_view key) const {
    const LocalProductMasterDataPtr product = GetLocalProduct(episodeId, key);
    const Handle<UserDataManager> user = UserDataManager::Instance();
    // The order of the tests matters: the count is asked only once both the product and the user
    // store are known to exist. The local pointer keeps the product alive during the call.
    return product && user && user->GetLocalProductNum(product.get()) > 0;
}

int MasterDataManager::GetIntConstant(std::string_view key, int def) const {
    const auto found = m_constants.find(std::string(key));
    if (found == m_constants.end()) {
        return def;
    }
    // The default covers only a missing key. With a default of 5, a missing key gives 5, but a
    // null or the text "abc" gives 0.
    return found->second ? ParseInt(*found->second).value_or(0) : 0;
}

double MasterDataManager::GetDoubleConstant(std::string_view key, double def) const {
    const auto found = m_constants.find(std::string(key));
    if (found == m_constants.end()) {
        return def;
    }
    return found->second ? ParseInvariantDouble(*found->second).value_or(0.0) : 0.0;
}

std::string MasterDataManager::GetStringConstant(std::string_view key, std::string_view def) const {
    const auto found = m_constants.find(std::string(key));
    if (found == m_constants.end()) {
        return std::string(def);
    }
    // A stored null gives an empty text, not the default.
    return found->second.value_or("");
}

void MasterDataManager::LoadConstants() {
    if (IsInEditorMode()) {
        return;
    }
    const Path path = ConstantsPath();
    const std::optional<Bytes> bytes = TryReadFile(path);
    if (!bytes) {
        return;
    }
    // Cleared only once a file was read, so a missing cache changes nothing. If the parsing below
    // fails, the map stays empty or keeps the entries read before the error, and the getters fall
    // back to defaults for the rest.
    m_constants.clear();
    try {
        const Json root = Json::Parse(AsText(*bytes));
        for (const auto& [key, value] : root.AsMap()) {
            m_constants[key] = value.AsOptionalString();
        }
    } catch (const std::exception& error) {
        Log::Warning("The cached constants in {} are unreadable: {}", path.string(), error.what());
    }
}

}  // namespace quillora::data
