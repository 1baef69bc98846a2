#pragma once

#include <cstdint>

// The small codes that the server puts in the master records. They are part of the wire format, so the numbers never
// change; classes without members stand for groups of them.
namespace quillora::data {

struct EpisodeType {
    static constexpr std::int32_t EPISODE_TYPE_NORMAL = 1;
    static constexpr std::int32_t EPISODE_TYPE_PROLOGUE = 2;
    static constexpr std::int32_t EPISODE_TYPE_PREMIUM = 3;
    static constexpr std::int32_t EPISODE_TYPE_WEEKLY = 4;
    static constexpr std::int32_t EPISODE_TYPE_DISABLED = 5;
    static constexpr std::int32_t EPISODE_TYPE_DAILY = 6;
};

struct DramaType {
    /// A drama for the first version of the story engine.
    static constexpr std::int32_t DRAMA_TYPE_VELMORA_ENGINE1 = 1;
};

/// What a product grants or costs.
struct AssetGroupType {
    static constexpr std::int32_t ASSET_GROUP_COIN = 1;
    static constexpr std::int32_t ASSET_GROUP_RUBY = 2;
    static constexpr std::int32_t ASSET_GROUP_TICKET = 3;
    /// Points of the offer wall.
    static constexpr std::int32_t ASSET_GROUP_TAPJOY_POINT = 4;
};

/// The kinds of an in-story product.
struct ProductDefine {
    static constexpr std::int32_t UNKNOW = 0;
    static constexpr std::int32_t EPISODE = 1;
    static constexpr std::int32_t CHOICE = 2;
};

/// How the portal's top screen lays out a group. A group of any other type is not shown.
struct DisplayType {
    static constexpr std::int32_t TOP_BANNER = 1;
    static constexpr std::int32_t HORIZONTAL_SCROLL_P = 2;
    static constexpr std::int32_t GRID4 = 3;
    static constexpr std::int32_t HORIZONTAL_SCROLL_H = 4;

    static constexpr bool IsShown(std::int32_t type) { return type >= TOP_BANNER && type <= HORIZONTAL_SCROLL_H; }
    /// The three row layouts look the same.
    static constexpr bool IsRow(std::int32_t type) {
        return type >= HORIZONTAL_SCROLL_P && type <= HORIZONTAL_SCROLL_H;
    }
};

/// The picture of a banner entry.
struct ThumbnailType {
    static constexpr std::int32_t PRODUCT_S = 1;
    static constexpr std::int32_t PRODUCT_M = 2;
    static constexpr std::int32_t PRODUCT_L = 3;
    /// Drawn with the upright drama item; the others with the wide one.
    static constexpr std::int32_t PRODUCT_PT_M = 4;
    static constexpr std::int32_t TOP_BANNER = 5;
    static constexpr std::int32_t EPISODE_SELECT = 6;
};

struct Constants {
    /// Megabytes, the defaults of the server constants "required_free_space" and "required_free_buffer".
    static constexpr std::int32_t REQUIRED_FREE_STORAGE = 1;
    static constexpr std::int32_t REQUIRED_FREE_BUFFER = 1;

    /// The audience of a drama; the male one has its own links and default nickname.
    static constexpr std::int32_t SEX_FEMALE = 1;
    static constexpr std::int32_t SEX_MALE = 2;
    static constexpr std::int32_t SEX_UNISEX = 3;
};

/// The changeable parts of a character, by the names that scripts use.
struct PartsType {
    static constexpr const char* PARTS_TYPE_EXPRESSION = "expression";
    static constexpr const char* PARTS_TYPE_HAIR = "hair";
    static constexpr const char* PARTS_TYPE_LEGSOCKS = "legsocks";
    static constexpr const char* PARTS_TYPE_SOCKS = "socks";
    static constexpr const char* PARTS_TYPE_SHOES = "shoes";
    static constexpr const char* PARTS_TYPE_OUTFIT = "outfit";
};

/// Holds nothing yet: the versions of the master data are carried by the records themselves.
struct MasterVersion {};

}  // namespace quillora::data
