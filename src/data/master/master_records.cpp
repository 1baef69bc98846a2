/*
 * Decodes MessagePack values into the records that the stores and screens share, and gives drama
 * records their own lookups and binary form. Two wire shapes occur: maps, read key by key through
 * FromMap and ForEachMember, where an absent key leaves the field at its default, and arrays, read
 * by position, where the order of the items is the format. Decoding nests, since a drama unpacks
 * its episodes and manifests, and an error in an inner value ends the outer one too. The records
 * are plain results of their input, except that a recommended drama also writes into the
 * MasterDataManager.
 */
#include "data/master/master_records.h"

#include <algorithm>

#include "data/master/constants.h"
#include "data/master/master_data_manager.h"
#include "platform/core/error.h"

namespace quillora::data {
namespace {

using content::BinaryReader;
using content::BinaryWriter;
namespace BinaryIOExtensions = content::BinaryIOExtensions;

// The item count of the short form; ShopProductMasterData::Unpack takes anything longer for the
// long form.
constexpr size_t SHORT_SHOP_PRODUCT = 6;

// Starts from a default record and hands every member to `read`, so the order of the keys does not
// matter. `read` is a plain function pointer, so the lambdas passed in can capture nothing and
// work only on the record they are given. When one raises, the half-filled record is dropped and
// the caller gets none.
template <class Record>
std::shared_ptr<Record> FromMap(const MsgPack& value, void (*read)(Record&, const std::string&, const MsgPack&)) {
    auto record = std::make_shared<Record>();
    ForEachMember(value, [&](const std::string& key, const MsgPack& member) { read(*record, key, member); });
    return record;
}

// Builds the banner with all three entries at once, so later code finds them under the long names,
// as PutTopToQuillora does with "drama_id".
DramaGroupData::Banner UnpackBanner(const MsgPack& value) {
    // The wire has short names; the screens read the long ones.
    return {{"drama_id", value.At("dr").AsInt32()},
            {"episode_id", value.At("ep").AsInt32()},
            {"thumbnail_type_id", value.At("thumb").AsInt32()}};
}

}  // namespace

void ForEachMember(const MsgPack& map, const std::function<void(const std::string&, const MsgPack&)>& read) {
    // `read` runs before this returns, so callers may capture their locals by reference. An
    // exception from it stops the loop and passes through to the caller.
    for (const auto& [key, value] : map.AsMap()) {
        read(key, value);
    }
}

std::vector<ManifestData> ManifestData::Unpack(const MsgPack& value) {
    std::vector<ManifestData> list;
    for (const MsgPack& item : value.AsArray()) {
        // The reference points into the vector and would dangle once the vector grows. It is used
        // only until this item's members are read, before the next emplace_back.
        ManifestData& manifest = list.emplace_back();
        ForEachMember(item, [&](const std::string& key, const MsgPack& member) {
            if (key == "drama_id") {
                manifest.drama_id = member.AsInt32();
            } else if (key == "url") {
                manifest.url = member.AsString();
            } else if (key == "hash") {
                manifest.hash = member.AsString();
            } else if (key == "key") {
                // The wire's "key" is the encryption key here, whereas in an episode "key" is a
                // field of that name.
                manifest.encryption_key = member.AsString();
            } else if (key == "version") {
                manifest.version = member.AsString();
            } else if (key == "serial") {
                manifest.serial = member.AsInt32();
            }
        });
    }
    return list;
}

std::shared_ptr<EpisodeMasterData> EpisodeMasterData::Unpack(const MsgPack& value) {
    // Unknown keys fall through the chain without an error, so the server can add members without
    // breaking this decoder. A key that is renamed on the wire would just as quietly leave its
    // field at the default.
    return FromMap<EpisodeMasterData>(value,
                                      [](EpisodeMasterData& episode, const std::string& key, const MsgPack& member) {
                                          if (key == "episode_id") {
                                              episode.EpisodeId = member.AsInt32();
                                          } else if (key == "key") {
                                              episode.key = member.AsString();
                                          } else if (key == "title") {
                                              episode.title = member.AsString();
                                          } else if (key == "desc") {
                                              episode.description = member.AsString();
                                          } else if (key == "story_id") {
                                              episode.StoryId = member.AsInt32();
                                          } else if (key == "episode_type") {
                                              episode.EpisodeTypeId = member.AsInt32();
                                          } else if (key == "chapter_num") {
                                              episode.ChapterNum = member.AsInt32();
                                          } else if (key == "drama_id") {
                                              // Comes from the episode's own member. The enclosing
                                              // drama does not fill it in, so it stays 0 when the
                                              // episode does not carry it.
                                              episode.DramaId = member.AsInt32();
                                          }
                                      });
}

std::shared_ptr<DramaMasterData> DramaMasterData::Unpack(const MsgPack& value) {
    return FromMap<DramaMasterData>(value, [](DramaMasterData& drama, const std::string& key, const MsgPack& member) {
        if (key == "drama_id") {
            drama.DramaId = member.AsInt32();
        } else if (key == "version") {
            drama.Version = member.AsString();
        } else if (key == "serial") {
            drama.Serial = member.AsInt32();
        } else if (key == "title") {
            drama.title = member.AsString();
        } else if (key == "package_name") {
            drama.PackageName = member.AsString();
        } else if (key == "comment") {
            drama.comment = member.AsString();
        } else if (key == "desc") {
            drama.description = member.AsString();
        } else if (key == "drama_type_id") {
            drama.DramaTypeId = member.AsInt32();
        } else if (key == "sex") {
            drama.Sex = member.AsInt32();
        } else if (key == "episode_list") {
            // Emptied first so that the list holds just the episodes of this member, in reply
            // order, which PrologueEpisodeId relies on for the first prologue.
            drama.EpisodeList.clear();
            for (const MsgPack& episode : member.AsArray()) {
                // One malformed episode raises through here and fails the whole drama, so no drama
                // with a partial episode list is returned.
                drama.EpisodeList.push_back(EpisodeMasterData::Unpack(episode));
            }
        } else if (key == "manifest_list") {
            drama.ManifestList = ManifestData::Unpack(member);
        }
    });
}

std::int32_t DramaMasterData::PrologueEpisodeId() const {
    // The episode type counts only from two episodes on. With types other, prologue, prologue the
    // second episode's id is returned; a lone episode is returned whatever its type.
    if (EpisodeList.size() >= 2) {
        const auto prologue =
            std::ranges::find(EpisodeList, EpisodeType::EPISODE_TYPE_PROLOGUE,
                              [](const EpisodeMasterDataPtr& episode) { return episode->EpisodeTypeId; });
        return prologue == EpisodeList.end() ? 0 : (*prologue)->EpisodeId;
    }
    return EpisodeList.empty() ? 0 : EpisodeList.front()->EpisodeId;
}

const ManifestData* DramaMasterData::GetManifestData(std::int32_t serial) const {
    // Needed before the search for the newest below, since std::ranges::max must not be given an
    // empty range.
    if (ManifestList.empty()) {
        return nullptr;
    }
    // With serials 1, 2 and 4 listed, asking for 2 finds it here, 3 gives null because 4 is newer,
    // and 5 falls back to 4. The pointer returned leads into ManifestList, so it holds only while
    // this record lives and its list is unchanged.
    const auto found = std::ranges::find(ManifestList, serial, &ManifestData::serial);
    if (found != ManifestList.end()) {
        return &*found;
    }
    // For a range, max returns a copy of the element, so only the serial is taken from it. The
    // second search below finds the element itself, whose address outlives the call.
    const std::int32_t newest = std::ranges::max(ManifestList, {}, &ManifestData::serial).serial;
    if (newest >= serial) {
        return nullptr;
    }
    return &*std::ranges::find(ManifestList, newest, &ManifestData::serial);
}

std::int32_t DramaMasterData::GetStoryId(std::int32_t episodeId) const {
    const auto episode = std::ranges::find(EpisodeList, episodeId, [](const auto& item) { return item->EpisodeId; });
    // A 0 can also mean that the episode exists but its record has no story id.
    return episode == EpisodeList.end() ? 0 : (*episode)->StoryId;
}

void DramaMasterData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(V);
}

void DramaMasterData::Read(BinaryReader& reader) {
    // The version must match exactly, so an older form raises as well as a newer one.
    // DramaMaster::Read is laxer and takes any version up to its own.
    if (reader.ReadInt32() != V) {
        throw Error("unkown version");
    }
}

std::shared_ptr<DramaGroupData> DramaGroupData::Unpack(const MsgPack& value) {
    return FromMap<DramaGroupData>(value, [](DramaGroupData& group, const std::string& key, const MsgPack& member) {
        if (key == "name") {
            group.Name = member.AsString();
        } else if (key == "type") {
            group.DisplayType = member.AsInt32();
        } else if (key == "banner_list") {
            for (const MsgPack& banner : member.AsArray()) {
                // Appended in reply order, which is the order that PutTopToQuillora later changes
                // in place.
                group.BannerList.push_back(UnpackBanner(banner));
            }
        }
    });
}

std::shared_ptr<SimpleDramaMasterData> SimpleDramaMasterData::Unpack(const MsgPack& value) {
    // The row is a record of its own and is not put into the drama store, so decoding search rows
    // leaves the full dramas there untouched.
    return FromMap<SimpleDramaMasterData>(
        value, [](SimpleDramaMasterData& drama, const std::string& key, const MsgPack& member) {
            if (key == "drama_id") {
                drama.DramaId = member.AsInt32();
            } else if (key == "title") {
                drama.title = member.AsString();
            } else if (key == "comment") {
                drama.comment = member.AsString();
            } else if (key == "new_flg") {
                drama.NewFlg = member.AsInt32();
            } else if (key == "package_name") {
                drama.PackageName = member.AsString();
            }
        });
}

std::shared_ptr<DramaResourceMasterData> DramaResourceMasterData::Unpack(const MsgPack& value) {
    auto resource = std::make_shared<DramaResourceMasterData>();
    // Each index is a fixed place in the array, so these numbers change only together with the
    // server's format. Items after the fifth are ignored.
    resource->Url = value.At(0).AsString();
    resource->Path = value.At(1).AsString();
    resource->Hash = value.At(2).AsString();
    resource->EncryptionKey = value.At(3).AsString();
    resource->Kb = value.At(4).AsInt32();
    return resource;
}

std::shared_ptr<ShopProductMasterData> ShopProductMasterData::Unpack(const MsgPack& value) {
    auto product = std::make_shared<ShopProductMasterData>();
    product->ShopProductId = value.At(0).AsInt32();
    product->AssetGroupId = value.At(1).AsInt32();
    product->Title = value.At(2).AsString();
    product->Description = value.At(3).AsString();
    product->Sku = value.At(4).AsString();
    product->Price = value.At(5).AsString();
    // The long form has all three, so a list of seven or eight is as wrong as one of five.
    if (value.Size() > SHORT_SHOP_PRODUCT) {
        product->Num = value.At(6).AsInt32();
        product->Bonus = value.At(7).AsInt32();
        product->DealFlg = value.At(8).AsBool();
    }
    return product;
}

std::shared_ptr<LocalProductMasterData> LocalProductMasterData::Unpack(const MsgPack& value) {
    auto product = std::make_shared<LocalProductMasterData>();
    // The item order is the wire's, and neighbouring integers would swap without any error if two
    // indexes were mixed up. Items 1 and 4, the key and the episode id, are what GetLocalProduct
    // matches on.
    product->ID = value.At(0).AsInt32();
    product->Key = value.At(1).AsString();
    product->TypeID = value.At(2).AsInt32();
    product->DramaId = value.At(3).AsInt32();
    product->EpisodeId = value.At(4).AsInt32();
    product->ChapterId = value.At(5).AsInt32();
    product->Rubies = value.At(6).AsInt32();
    product->Tickets = value.At(7).AsInt32();
    return product;
}

std::shared_ptr<ExchangeProductMasterData> ExchangeProductMasterData::Unpack(const MsgPack& value) {
    return FromMap<ExchangeProductMasterData>(
        value, [](ExchangeProductMasterData& product, const std::string& key, const MsgPack& member) {
            // The plain keys and those with "ex_" fill separate fields of the same integer type,
            // so a mix-up here would raise nothing.
            if (key == "asset_id") {
                product.AssetId = member.AsInt32();
            } else if (key == "asset_group_id") {
                product.AssetGroupId = member.AsInt32();
            } else if (key == "asset_num") {
                product.AssetNum = member.AsInt32();
            } else if (key == "ex_asset_group_id") {
                product.ExchangeAssetGroupId = member.AsInt32();
            } else if (key == "ex_asset_num") {
                product.ExchangeAssetNum = member.AsInt32();
            } else if (key == "title") {
                product.Title = member.AsString();
            } else if (key == "desc") {
                product.Description = member.AsString();
            }
        });
}

void DramaMaster::Write(BinaryWriter& writer) const {
    // The layout is the version, the number of dramas, then one block for each drama. Read takes
    // them in the same order, so both methods must change together, along with V.
    writer.WriteInt32(V);
    writer.WriteInt32(static_cast<std::int32_t>(DramaList.size()));
    for (const auto& [id, drama] : DramaList) {
        // Each drama goes into a block of its own, which carries its length and its own version,
        // apart from the one written above.
        BinaryIOExtensions::WriteBuffer(writer, [&drama](BinaryWriter& block) { drama->Write(block); });
    }
}

void DramaMaster::Read(BinaryReader& reader) {
    // Data of a newer version is skipped without an error and DramaList keeps what it had. The
    // caller cannot tell this from an empty list by the call alone.
    if (reader.ReadInt32() > V) {
        return;
    }
    // A block holds at least its length.
    for (size_t count = reader.ReadCount(sizeof(std::int32_t)); count > 0; --count) {
        auto drama = std::make_shared<DramaMasterData>();
        // A block whose version DramaMasterData::Read refuses raises out of the loop, and the
        // dramas read before it stay in the list.
        BinaryIOExtensions::ReadBuffer(reader, [&drama](BinaryReader& block) { drama->Read(block); });
        DramaList[drama->DramaId] = drama;
    }
}

std::shared_ptr<RecommendDramaData> RecommendDramaData::Unpack(const MsgPack& value) {
    return FromMap<RecommendDramaData>(
        value, [](RecommendDramaData& recommend, const std::string& key, const MsgPack& member) {
            if (key == "title") {
                recommend.Title = member.AsString();
            } else if (key == "dmd") {
                // Decoded in full before anything is stored, so a malformed drama raises here and
                // leaves the store as it was.
                const DramaMasterDataPtr drama = DramaMasterData::Unpack(member);
                // Without a store the drama itself is dropped, but its id below is still set. With
                // one, it replaces a stored drama of the same id and its episodes are indexed too.
                if (const Handle<MasterDataManager> store = MasterDataManager::Instance()) {
                    store->SetDramaMasterData(drama);
                }
                // Only the id is kept here, and the full record is then found through
                // GetDramaMasterData. It stays 0 when the value has no "dmd".
                recommend.DramaId = drama->DramaId;
            }
        });
}

}  // namespace quillora::data
