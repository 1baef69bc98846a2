#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/storage/binary_io.h"
#include "platform/codec/msg_pack.h"
#include "platform/core/ordered_map.h"

// What the server tells the app about its dramas, episodes, files and products. Each record is built from one
// MessagePack value of a reply by its Unpack, which is strict: a value of the wrong kind, or an array that is too
// short, raises an Error and ends the decoding there. Keys that a record does not know are passed over. Records are
// shared between the stores and the screens, which may keep one while the store replaces it.
namespace quillora::data {

/// Calls `read` for each member of a map, in the map's order. Anything but a map raises.
void ForEachMember(const MsgPack& map, const std::function<void(const std::string& key, const MsgPack& value)>& read);

/// Where one version of a drama's script package lies.
struct ManifestData {
    std::int32_t drama_id = 0;
    std::string url;
    std::string hash;
    std::string encryption_key;
    std::string version;
    std::int32_t serial = 0;

    /// The list of maps under a drama's "manifest_list".
    static std::vector<ManifestData> Unpack(const MsgPack& value);
};

struct EpisodeMasterData {
    std::int32_t EpisodeId = 0;
    std::string key;
    std::string title;
    std::string description;
    std::int32_t StoryId = 0;
    /// An EpisodeType.
    std::int32_t EpisodeTypeId = 0;
    std::int32_t ChapterNum = 0;
    std::int32_t DramaId = 0;

    static std::shared_ptr<EpisodeMasterData> Unpack(const MsgPack& value);
};
using EpisodeMasterDataPtr = std::shared_ptr<EpisodeMasterData>;

struct DramaMasterData {
    /// The version of the binary form.
    static constexpr std::int32_t V = 1;

    std::int32_t DramaId = 0;
    std::string Version;
    /// The serial of the manifest that is played now.
    std::int32_t Serial = 0;
    std::string title;
    std::string PackageName;
    std::string comment;
    std::string description;
    /// A DramaType.
    std::int32_t DramaTypeId = 0;
    /// Constants::SEX_FEMALE, SEX_MALE or SEX_UNISEX.
    std::int32_t Sex = 0;
    /// Empty when the reply listed none.
    std::vector<EpisodeMasterDataPtr> EpisodeList;
    std::vector<ManifestData> ManifestList;

    /// With several episodes, the first prologue (0 when there is none); a single episode is its own prologue.
    std::int32_t PrologueEpisodeId() const;
    /// The manifest of that serial. A serial above every listed one gives the newest, a gap in the list gives null.
    const ManifestData* GetManifestData(std::int32_t serial) const;
    /// 0 when the drama has no such episode.
    std::int32_t GetStoryId(std::int32_t episodeId) const;

    /// The binary form holds only the version.
    void Write(content::BinaryWriter& writer) const;
    void Read(content::BinaryReader& reader);

    static std::shared_ptr<DramaMasterData> Unpack(const MsgPack& value);
};
using DramaMasterDataPtr = std::shared_ptr<DramaMasterData>;

/// A group of the portal's top screen.
struct DramaGroupData {
    using Banner = OrderedMap<std::string, std::int32_t>;

    /// Also the text key of the group's heading.
    std::string Name;
    /// A DisplayType.
    std::int32_t DisplayType = 0;
    /// Entries with "drama_id", "episode_id" and "thumbnail_type_id", in reply order.
    std::vector<Banner> BannerList;

    static std::shared_ptr<DramaGroupData> Unpack(const MsgPack& value);
};
using DramaGroupDataPtr = std::shared_ptr<DramaGroupData>;

/// A row of a drama search.
struct SimpleDramaMasterData {
    std::int32_t DramaId = 0;
    std::string title;
    std::string comment;
    std::int32_t NewFlg = 0;
    std::string PackageName;

    static std::shared_ptr<SimpleDramaMasterData> Unpack(const MsgPack& value);
};

/// A file of a drama that can be downloaded. On the wire the key comes before the size.
struct DramaResourceMasterData {
    std::string Url;
    std::string Path;
    /// Also the name of the cached file.
    std::string Hash;
    std::int32_t Kb = 0;
    std::string EncryptionKey;

    static std::shared_ptr<DramaResourceMasterData> Unpack(const MsgPack& value);
};

/// A product of the shop.
struct ShopProductMasterData {
    std::int32_t ShopProductId = 0;
    /// An AssetGroupType.
    std::int32_t AssetGroupId = 0;
    std::string Title;
    std::string Description;
    /// The store's id of the product.
    std::string Sku;
    /// Shown when the store gives no price of its own.
    std::string Price;
    std::int32_t Num = 0;
    std::int32_t Bonus = 0;
    bool DealFlg = false;

    /// Takes an array of six, or of nine with the amount, the bonus and the deal flag.
    static std::shared_ptr<ShopProductMasterData> Unpack(const MsgPack& value);
};

/// Something bought inside a story, such as a paid choice.
struct LocalProductMasterData {
    std::int32_t ID = 0;
    std::string Key;
    /// A ProductDefine.
    std::int32_t TypeID = 0;
    std::int32_t DramaId = 0;
    std::int32_t EpisodeId = 0;
    std::int32_t ChapterId = 0;
    std::int32_t Rubies = 0;
    std::int32_t Tickets = 0;

    /// Reads the first eight items; the ninth, the count owned, belongs to the user's data.
    static std::shared_ptr<LocalProductMasterData> Unpack(const MsgPack& value);
};
using LocalProductMasterDataPtr = std::shared_ptr<LocalProductMasterData>;

/// An offer to trade points for something else.
struct ExchangeProductMasterData {
    std::int32_t AssetId = 0;
    std::int32_t AssetGroupId = 0;
    std::int32_t AssetNum = 0;
    std::int32_t ExchangeAssetGroupId = 0;
    std::int32_t ExchangeAssetNum = 0;
    std::string Title;
    std::string Description;

    static std::shared_ptr<ExchangeProductMasterData> Unpack(const MsgPack& value);
};

/// Dramas by id, in a binary form of their own.
struct DramaMaster {
    static constexpr std::int32_t V = 0;

    OrderedMap<std::int32_t, DramaMasterDataPtr> DramaList;

    void Write(content::BinaryWriter& writer) const;
    void Read(content::BinaryReader& reader);
};

/// A recommended drama. Decoding it stores the drama that it carries in the master data.
struct RecommendDramaData {
    std::string Title;
    std::int32_t DramaId = 0;

    static std::shared_ptr<RecommendDramaData> Unpack(const MsgPack& value);
};

}  // namespace quillora::data
