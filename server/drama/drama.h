#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora::server {

/// One text in each language that the author wrote it in.
struct LocalText {
    std::string fallback;
    std::map<std::string, std::string> byIso;

    [[nodiscard]] const std::string& In(const std::string& iso) const;
};

/// An amount of each of the three currencies.
struct Money {
    int rubies = 0;
    int tickets = 0;
    int points = 0;
};

struct Language {
    int id = 0;
    std::string iso;
    std::string title;
    std::map<std::string, std::string> texts;
    std::string textsVersion;
};

struct PaidChoice {
    int id = 0;
    std::string key;
    int episodeId = 0;
    int chapter = 0;
    Money price;
};

struct Chapter {
    LocalText name;
    std::string script;
    std::string canvas;
    std::vector<std::string> assets;
    Money bonus;
};

struct Episode {
    int id = 0;
    int storyId = 0;
    int type = 0;
    int releasedChapters = 0;
    LocalText title;
    LocalText description;
    std::string thumbnail;
    std::vector<std::string> assets;
    std::vector<Chapter> chapters;
};

/// What the shop hands over: either rubies or tickets.
struct Goods {
    bool isRubies = true;
    int amount = 0;

    [[nodiscard]] Money AsMoney(int extra = 0) const;
};

struct Product {
    int id = 0;
    std::string sku;
    Goods goods;
    int bonus = 0;
    bool deal = false;
    LocalText price;
    LocalText title;
    LocalText description;
};

struct Exchange {
    Goods goods;
    int points = 0;
    LocalText title;
    LocalText description;
};

struct Ad {
    std::string image;
    std::string package;
    std::string url;
    std::vector<std::string> placements;
    int weight = 0;
};

struct SlotPrize {
    int id = 0;
    int points = 0;
    int weight = 0;
};

struct Slot {
    int tries = 0;
    int seconds = 0;
    int adMultiplier = 0;
    int adEvery = 0;
    std::string network;
    std::vector<SlotPrize> prizes;
};

struct Economy {
    Money start;
    Money loginBonus;
    int refillSeconds = 0;
    int refillLimit = 0;
    int videoPoints = 0;
    int videoSeconds = 0;
    std::string videoNetwork;
};

struct Invite {
    LocalText title;
    LocalText message;
    LocalText actionText;
    std::string deeplink;
    std::map<std::string, std::string> referrer;
};

struct Banner {
    int episodeId = 0;
    int thumbnailType = 0;
};

struct Group {
    std::string name;
    int type = 0;
    std::vector<Banner> banners;
};

/// A drama's description and texts, as docs/drama-folder.md lays them out.
struct Drama {
    std::filesystem::path folder;
    int id = 0;
    int serial = 0;
    int audience = 0;
    int width = 0;
    int height = 0;
    std::string package;
    std::string engine;
    std::string storeUrl;
    LocalText title;
    LocalText comment;
    LocalText description;
    std::vector<Language> languages;
    std::vector<std::string> commonAssets;
    std::vector<Episode> episodes;
    std::vector<PaidChoice> paidChoices;
    std::map<std::string, std::string> constants;
    std::string constantsVersion;
    Economy economy;
    std::vector<Product> products;
    std::vector<Exchange> exchanges;
    std::vector<Ad> ads;
    std::vector<Group> groups;
    std::optional<Slot> slot;
    std::optional<Invite> invite;

    [[nodiscard]] const Language* FindLanguage(int languageId) const;
    [[nodiscard]] const Episode* FindEpisode(int episodeId) const;
    [[nodiscard]] const PaidChoice* FindPaidChoice(int episodeId, std::string_view key) const;
};

/// Reads and checks a drama folder's description and texts. Raises an `Error` that names the file at fault.
Drama LoadDrama(const std::filesystem::path& folder);

}  // namespace quillora::server
