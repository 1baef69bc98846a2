#include <algorithm>

#include "platform/core/error.h"
#include "platform/core/files.h"
#include "server/drama/description_node.h"
#include "server/drama/drama.h"
#include "server/fingerprint.h"

namespace quillora::server {

namespace {

namespace fs = std::filesystem;
using Node = DescriptionNode;

constexpr int SECONDS_PER_DAY = 86400;
constexpr int UPRIGHT_THUMBNAIL = 4;
constexpr std::string_view DEFAULT_AD_NETWORK = "engineads";

Value ReadJsonFile(const fs::path& file) {
    const std::string text = ReadTextFile(file);
    try {
        return Value::parse(text);
    } catch (const Value::parse_error& error) {
        // The author needs the place, not the reader's own codes and wording.
        const size_t end = std::min<size_t>(error.byte > 0 ? error.byte - 1 : 0, text.size());
        const std::string_view before = std::string_view(text).substr(0, end);
        const size_t lineStart = before.rfind('\n');
        const auto line = std::ranges::count(before, '\n') + 1;
        const size_t column = end - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        throw Error("{}: line {}, column {}: {}", file.string(), line, column,
                    end >= text.size() ? "the text ends before the JSON does" : "this is not valid JSON");
    } catch (const Value::exception&) {
        throw Error("{}: this is not valid JSON", file.string());
    }
}

std::string VersionOf(const std::map<std::string, std::string>& table) {
    return Fingerprint(ToJson(table));
}

template <class Record, class Key>
void ExpectNew(const std::vector<Record>& earlier, Key Record::*field, const Key& key, const Node& place) {
    if (std::ranges::find(earlier, key, field) != earlier.end()) {
        place.Fail("is used twice");
    }
}

std::map<std::string, std::string> ReadTexts(const fs::path& folder) {
    if (!fs::is_directory(folder)) {
        throw Error("{}: the folder is missing", folder.string());
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::ranges::sort(files);

    std::map<std::string, std::string> texts;
    for (const fs::path& file : files) {
        const Value document = ReadJsonFile(file);
        const Node root(document, file.string());
        for (const auto& [key, text] : root.Table()) {
            if (texts.try_emplace(key, text).first->second != text) {
                root[key].Fail("has a different text in another file");
            }
        }
    }
    return texts;
}

void ReadLanguages(const Node& list, Drama& drama) {
    for (const Node& node : list.AtLeastOneItem()) {
        node.Allow({"id", "iso", "title"});
        Language language;
        language.id = node["id"].Positive();
        language.iso = node["iso"].Name();
        language.title = node["title"].Name();
        ExpectNew(drama.languages, &Language::id, language.id, node["id"]);
        ExpectNew(drama.languages, &Language::iso, language.iso, node["iso"]);
        language.texts = ReadTexts(drama.folder / "texts" / language.iso);
        language.textsVersion = VersionOf(language.texts);
        drama.languages.push_back(std::move(language));
    }
}

Money ReadMoney(const Node& node) {
    node.Allow({"rubies", "tickets", "points"});
    return {.rubies = node["rubies"].Count(), .tickets = node["tickets"].Count(), .points = node["points"].Count()};
}

Goods ReadGoods(const Node& node) {
    const bool isRubies = node["rubies"].Exists();
    if (isRubies == node["tickets"].Exists()) {
        node.Fail("must give either rubies or tickets");
    }
    return {.isRubies = isRubies, .amount = node[isRubies ? "rubies" : "tickets"].Positive()};
}

void ReadChapter(const Node& node, Episode& episode, Drama& drama) {
    node.Allow({"name", "script", "canvas", "assets", "paid_choices", "bonus"});
    episode.chapters.push_back({.name = node["name"].Required().Text(drama.languages),
                                .script = node["script"].Name(),
                                .canvas = node["canvas"].Name(),
                                .assets = node["assets"].Strings(),
                                .bonus = ReadMoney(node["bonus"])});
    for (const Node& choice : node["paid_choices"].Items()) {
        choice.Allow({"key", "rubies", "tickets"});
        const std::string key = choice["key"].Name();
        if (drama.FindPaidChoice(episode.id, key) != nullptr) {
            choice["key"].Fail("is used twice in the episode");
        }
        drama.paidChoices.push_back(
            {.id = static_cast<int>(drama.paidChoices.size()) + 1,
             .key = key,
             .episodeId = episode.id,
             .chapter = static_cast<int>(episode.chapters.size()),
             .price = {.rubies = choice["rubies"].Count(), .tickets = choice["tickets"].Count()}});
    }
}

void ReadEpisode(const Node& node, Drama& drama) {
    node.Allow({"id", "title", "description", "type", "thumbnail", "assets", "released_chapters", "chapters"});
    Episode episode;
    episode.id = node["id"].Positive();
    ExpectNew(drama.episodes, &Episode::id, episode.id, node["id"]);
    episode.storyId = static_cast<int>(drama.episodes.size()) + 1;
    episode.type = node["type"].OneOf({"normal", "prologue", "premium", "weekly", "disabled", "daily"});
    episode.title = node["title"].Required().Text(drama.languages);
    episode.description = node["description"].Text(drama.languages);
    episode.thumbnail = node["thumbnail"].String();
    episode.assets = node["assets"].Strings();
    for (const Node& chapter : node["chapters"].AtLeastOneItem()) {
        ReadChapter(chapter, episode, drama);
    }
    episode.releasedChapters = node["released_chapters"].Positive(static_cast<int>(episode.chapters.size()));
    drama.episodes.push_back(std::move(episode));
}

Economy ReadEconomy(const Node& node) {
    node.Allow({"start", "login_bonus", "ticket_refill", "video_bonus"});
    const Node refill = node["ticket_refill"];
    const Node video = node["video_bonus"];
    refill.Allow({"seconds", "limit"});
    video.Allow({"points", "seconds", "network"});
    return {.start = ReadMoney(node["start"]),
            .loginBonus = ReadMoney(node["login_bonus"]),
            .refillSeconds = refill.Exists() ? refill["seconds"].Positive() : 0,
            .refillLimit = refill.Exists() ? refill["limit"].Positive() : 0,
            .videoPoints = video["points"].Count(),
            .videoSeconds = video["seconds"].Count(),
            .videoNetwork = video["network"].String(DEFAULT_AD_NETWORK)};
}

void ReadShop(const Node& root, Drama& drama) {
    for (const Node& node : root["products"].Items()) {
        node.Allow({"id", "sku", "rubies", "tickets", "bonus", "price", "title", "description", "deal"});
        Product product{.id = node["id"].Positive(),
                        .sku = node["sku"].Name(),
                        .goods = ReadGoods(node),
                        .bonus = node["bonus"].Count(),
                        .deal = node["deal"].Flag(),
                        .price = node["price"].Required().Text(drama.languages),
                        .title = node["title"].Text(drama.languages),
                        .description = node["description"].Text(drama.languages)};
        ExpectNew(drama.products, &Product::id, product.id, node["id"]);
        ExpectNew(drama.products, &Product::sku, product.sku, node["sku"]);
        drama.products.push_back(std::move(product));
    }
    for (const Node& node : root["exchanges"].Items()) {
        node.Allow({"rubies", "tickets", "points", "title", "description"});
        drama.exchanges.push_back({.goods = ReadGoods(node),
                                   .points = node["points"].Positive(),
                                   .title = node["title"].Text(drama.languages),
                                   .description = node["description"].Text(drama.languages)});
    }
}

Ad ReadAd(const Node& node) {
    node.Allow({"image", "package", "url", "at", "weight"});
    for (const Node& placement : node["at"].AtLeastOneItem()) {
        static_cast<void>(placement.OneOf({"launch", "start", "back", "menu", "slot"}));
    }
    return {.image = node["package"].Exists() ? node["image"].Name() : node["image"].String(),
            .package = node["package"].String(),
            .url = node["url"].String(),
            .placements = node["at"].Strings(),
            .weight = node["weight"].Count(1)};
}

Slot ReadSlot(const Node& node) {
    node.Allow({"tries", "seconds", "prizes", "ad_multiplier", "ad_every", "network"});
    Slot slot{.tries = node["tries"].Count(),
              .seconds = node["seconds"].Positive(SECONDS_PER_DAY),
              .adMultiplier = node["ad_multiplier"].Positive(2),
              .adEvery = node["ad_every"].Count(),
              .network = node["network"].String(DEFAULT_AD_NETWORK),
              .prizes = {}};
    static_cast<void>(node["tries"].Required());
    for (const Node& item : node["prizes"].AtLeastOneItem()) {
        item.Allow({"id", "points", "weight"});
        const SlotPrize prize{.id = item["id"].Required().Count(),
                              .points = item["points"].Count(),
                              .weight = item["weight"].Positive(1)};
        if ((prize.id == 0) != (prize.points == 0)) {
            item.Fail("must give points unless its id is 0, and none if it is");
        }
        slot.prizes.push_back(prize);
    }
    return slot;
}

Invite ReadInvite(const Node& node, const Drama& drama) {
    node.Allow({"title", "message", "action_text", "deeplink", "referrer"});
    return {.title = node["title"].Text(drama.languages),
            .message = node["message"].Text(drama.languages),
            .actionText = node["action_text"].Text(drama.languages),
            .deeplink = node["deeplink"].String(),
            .referrer = node["referrer"].Table()};
}

Group ReadGroup(const Node& node, const Drama& drama) {
    node.Allow({"name", "type", "banners"});
    Group group{.name = node["name"].Name(), .type = node["type"].Positive(), .banners = {}};
    for (const Node& item : node["banners"].Required().Items()) {
        item.Allow({"episode", "thumbnail_type"});
        const Banner banner{.episodeId = item["episode"].Count(),
                            .thumbnailType = item["thumbnail_type"].Positive(UPRIGHT_THUMBNAIL)};
        if (banner.episodeId != 0 && drama.FindEpisode(banner.episodeId) == nullptr) {
            item["episode"].Fail("is not one of the drama's episodes");
        }
        group.banners.push_back(banner);
    }
    return group;
}

void ReadIdentity(const Node& root, Drama& drama) {
    drama.id = root["id"].Positive();
    drama.package = root["package"].Name();
    drama.serial = root["serial"].Positive(1);
    drama.engine = root["engine"].String("1");
    drama.audience = root["audience"].OneOf({"female", "male", "all"});
    drama.storeUrl = root["store_url"].String();
    drama.title = root["title"].Required().Text(drama.languages);
    drama.comment = root["comment"].Text(drama.languages);
    drama.description = root["description"].Text(drama.languages);

    const auto resolution = root["resolution"].Items();
    if (root["resolution"].Exists() && resolution.size() != 2) {
        root["resolution"].Fail("must be [width, height]");
    }
    drama.width = resolution.empty() ? 720 : resolution[0].Positive();
    drama.height = resolution.empty() ? 1280 : resolution[1].Positive();
}

}  // namespace

Drama LoadDrama(const fs::path& folder) {
    const fs::path file = folder / "drama.json";
    const Value document = ReadJsonFile(file);
    const Node root(document, file.string());
    root.Allow({"id",        "package", "title",     "comment",       "description", "audience", "resolution",
                "serial",    "engine",  "languages", "common_assets", "store_url",   "invite",   "episodes",
                "constants", "economy", "products",  "exchanges",     "ads",         "slot",     "groups"});

    Drama drama;
    drama.folder = folder;
    ReadLanguages(root["languages"], drama);
    ReadIdentity(root, drama);
    drama.commonAssets = root["common_assets"].Strings();
    for (const Node& episode : root["episodes"].AtLeastOneItem()) {
        ReadEpisode(episode, drama);
    }
    drama.constants = root["constants"].Table();
    drama.constantsVersion = VersionOf(drama.constants);
    drama.economy = ReadEconomy(root["economy"]);
    ReadShop(root, drama);
    for (const Node& ad : root["ads"].Items()) {
        drama.ads.push_back(ReadAd(ad));
    }
    for (const Node& group : root["groups"].Items()) {
        drama.groups.push_back(ReadGroup(group, drama));
    }
    if (root["slot"].Exists()) {
        drama.slot = ReadSlot(root["slot"]);
    }
    if (root["invite"].Exists()) {
        drama.invite = ReadInvite(root["invite"], drama);
    }
    return drama;
}

}  // namespace quillora::server
