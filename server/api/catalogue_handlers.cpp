/*
 * Answers what the app asks about the drama on offer: its record, manifests, resource files,
 * texts, constants, ads and languages. The handlers only read, building their replies from the
 * batch's drama and the world's stored content, with titles and descriptions in the player's
 * language. DramaRecord is the common core, used for the detail call and for the portal's groups,
 * and it describes its manifest through ManifestDescriptor. DramaGroups and LanguageList stand
 * outside the unnamed namespace because other code sends them along with its own replies.
 */
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "server/api/batch.h"

namespace quillora::server {

namespace {

constexpr int DRAMA_TYPE = 1;

// The manifest depends on both the serial and the player's language, so two players can get
// different hashes and addresses for the same serial. The version is simply the serial as text.
Value ManifestDescriptor(const Batch& batch, int serial) {
    const StoredObject& manifest = batch.world.content.Manifest(serial, batch.PlayerLanguage().iso);
    return {{"drama_id", batch.drama.id},         {"url", batch.world.UrlOf(manifest)}, {"hash", manifest.hash},
            {"key", batch.world.KeyOf(manifest)}, {"version", std::to_string(serial)},  {"serial", serial}};
}

Value DramaRecord(const Batch& batch) {
    const Drama& drama = batch.drama;
    Value episodes = Value::array();
    for (const Episode& episode : drama.episodes) {
        episodes.push_back({{"episode_id", episode.id},
                            {"key", fmt::format("episode{}", episode.storyId)},
                            {"title", batch.Say(episode.title)},
                            {"desc", batch.Say(episode.description)},
                            {"story_id", episode.storyId},
                            {"episode_type", episode.type},
                            {"chapter_num", episode.releasedChapters},
                            {"drama_id", drama.id}});
    }
    return {{"drama_id", drama.id},
            {"version", std::to_string(drama.serial)},
            {"serial", drama.serial},
            {"title", batch.Say(drama.title)},
            {"package_name", drama.package},
            {"comment", batch.Say(drama.comment)},
            {"desc", batch.Say(drama.description)},
            {"drama_type_id", DRAMA_TYPE},
            {"sex", drama.audience},
            {"episode_list", episodes},
            {"manifest_list", Value::array({ManifestDescriptor(batch, drama.serial)})}};
}

// A drama id takes precedence, and the package name is read only when there is none. A call with
// neither fails in Text, as its parameter is missing.
Value DramaDetail(Batch& batch, const Call& call) {
    if (call.Has("drama_id")) {
        batch.ExpectDrama(call);
    } else if (call.Text("package_name") != batch.drama.package) {
        throw Error("the drama's package is \"{}\", which is not the app's", batch.drama.package);
    }
    return DramaRecord(batch);
}

// Turns content hashes into download records. Unknown hashes are left out without an error, so the
// reply can be shorter than the request and must be matched by hash, not by position.
Value Resources(Batch& batch, const Call& call) {
    batch.ExpectDrama(call);
    Value records = Value::array();
    std::set<std::string> listed;
    for (const std::string& hash : call.Texts("hash_list")) {
        const StoredObject* object = batch.world.content.Find(hash);
        // The set's insert reports whether the hash is new, so a hash that is asked for twice is
        // listed once.
        if (object != nullptr && listed.insert(hash).second) {
            // Rounds up to whole kilobytes: 1 byte and 1024 bytes both count as 1, and 1025 bytes
            // as 2.
            const uintmax_t kilobytes = (object->size + 1023) / 1024;
            records.push_back(Value::array(
                {batch.world.UrlOf(*object), object->resourceName, hash, batch.world.KeyOf(*object), kilobytes}));
        }
    }
    return records;
}

Value Search(Batch& batch, const Call& call) {
    const Drama& drama = batch.drama;
    Value found = Value::array();
    // Case is ignored by lowering both sides. The line break between title and comment stops an
    // ordinary keyword from matching across the end of one and the start of the other.
    if (Contains(ToLower(batch.Say(drama.title) + "\n" + batch.Say(drama.comment)), ToLower(call.Text("keyword")))) {
        found.push_back({{"drama_id", drama.id},
                         {"title", batch.Say(drama.title)},
                         {"comment", batch.Say(drama.comment)},
                         {"new_flg", 0},
                         {"package_name", drama.package}});
    }
    // The matches sit in an outer list of one element, so a search without a match answers a list
    // that holds an empty list.
    return Value::array({found});
}

Value ArchivedManifest(Batch& batch, const Call& call) {
    batch.ExpectDrama(call);
    const int serial = call.Number("serial");
    Value descriptors = Value::array();
    // Serials run from 1 to the drama's current one. With a current serial of 5, asking for 0 or 6
    // answers an empty list and never reaches the manifest lookup.
    if (serial >= 1 && serial <= batch.drama.serial) {
        descriptors.push_back(ManifestDescriptor(batch, serial));
    }
    return descriptors;
}

// An empty object tells the app that the version it named is current, which spares sending the
// constants again.
Value Constants(Batch& batch, const Call& call) {
    if (call.Text("version") == batch.drama.constantsVersion) {
        return Value::object();
    }
    // A copy, because the drama is shared and read-only here and the version is added to the reply
    // alone.
    Value constants = batch.drama.constants;
    constants["constants_version"] = batch.drama.constantsVersion;
    return constants;
}

Value Texts(Batch& batch, const Call& call) {
    // Language 0 is asked for by an app whose player has not chosen yet.
    const int languageId = call.Number("language_id");
    // Id 0 resolves to the player's language or the drama's first. The reply still carries the 0
    // that was asked for, not the id of the language whose texts it holds.
    const Language* language = languageId == 0 ? &batch.PlayerLanguage() : batch.drama.FindLanguage(languageId);
    if (language == nullptr) {
        throw Error("there is no language {}", languageId);
    }
    Value entries = Value::array();
    for (const auto& [key, text] : language->texts) {
        entries.push_back(Value::array({key, text}));
    }
    return {{"language_id", languageId}, {"version", language->textsVersion}, {"i18n", entries}};
}

Value Ads(Batch& batch, const Call& /*call*/) {
    Value ads = Value::array();
    for (const Ad& ad : batch.drama.ads) {
        // An ad may have no image; its address is then left empty and the content is not searched.
        ads.push_back({{"image", ad.image.empty() ? "" : batch.world.UrlOf(batch.world.content.AdImage(ad.image))},
                       {"package_name", ad.package},
                       {"url", ad.url},
                       {"at", ad.placements},
                       {"weight", ad.weight}});
    }
    return {{"dramas", ads}};
}

Value InviteOffer(Batch& batch, const Call& /*call*/) {
    const auto& invite = batch.drama.invite;
    if (!invite) {
        // Without a configured invitation the answer is an empty object, not an error, so the rest
        // of the batch still succeeds.
        return Value::object();
    }
    return {{"title", batch.Say(invite->title)},
            {"message", batch.Say(invite->message)},
            {"action_text", batch.Say(invite->actionText)},
            {"deeplink", invite->deeplink},
            {"referrer", invite->referrer}};
}

Value Languages(Batch& batch, const Call& /*call*/) {
    return LanguageList(batch.drama);
}

Value StoreUrl(Batch& batch, const Call& /*call*/) {
    return {{"url", batch.drama.storeUrl}};
}

}  // namespace

Value LanguageList(const Drama& drama) {
    Value list = Value::array();
    for (const Language& language : drama.languages) {
        list.push_back({{"id", language.id},
                        {"title", language.title},
                        {"version", language.textsVersion},
                        {"iso", language.iso}});
    }
    return list;
}

// Every banner points to the one drama served, and that drama's full record travels in the same
// reply, so the banners can be resolved without a further call.
Value DramaGroups(const Batch& batch) {
    Value groups = Value::array();
    for (const Group& group : batch.drama.groups) {
        Value banners = Value::array();
        for (const Banner& banner : group.banners) {
            banners.push_back({{"dr", batch.drama.id}, {"ep", banner.episodeId}, {"thumb", banner.thumbnailType}});
        }
        groups.push_back({{"name", group.name}, {"type", group.type}, {"banner_list", banners}});
    }
    return {{"drama_group", groups}, {"dmd_list", Value::array({DramaRecord(batch)})}};
}

Handlers CatalogueHandlers() {
    return {{"010003", StoreUrl},    {"010004", Ads},       {"010005", InviteOffer}, {"010006", Constants},
            {"020001", DramaDetail}, {"020002", Resources}, {"020005", Search},      {"020007", ArchivedManifest},
            {"070001", Languages},   {"070002", Texts}};
}

}  // namespace quillora::server
