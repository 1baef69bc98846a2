/*
 * Stores queued analytics records in a binary form and renders them as JSON. The base class frames
 * each record with a version and an id and leaves the rest to the kind's three field methods. The
 * queue puts the kind name and a byte length before each body; on reading, the name picks a
 * constructor from KINDS and the length confines a damaged body to its own record. Write and Read
 * have to mirror each other field by field, because the binary form carries no field names.
 */
#include "data/analytics/analytics_data.h"

#include <array>
#include <functional>

#include "data/analytics/analytics_helper.h"
#include "episode/game_manager.h"
#include "platform/core/error.h"
#include "platform/core/log.h"

namespace quillora::data {
namespace {

using content::BinaryReader;
using content::BinaryWriter;

/// A record's kind name and its length.
constexpr size_t SMALLEST_RECORD = 1 + 4;

// Gives every kind a maker of the same function type, so that they fit into one table.
template <class T>
AnalyticsRecord Make() {
    return std::make_shared<T>();
}

// Each name has to equal the KindName() of its class. A kind left out here can still be written to
// the queue, but reading that file raises.
constexpr std::array<std::pair<std::string_view, AnalyticsRecord (*)()>, 5> KINDS{{
    {"Quillora.MetricsAnalyticsData", Make<MetricsAnalyticsData>},
    {"Quillora.AssetDownloadAnalyticsData", Make<AssetDownloadAnalyticsData>},
    {"Quillora.ReviewAnalyticsData", Make<ReviewAnalyticsData>},
    {"Quillora.UserClickBehavior", Make<UserClickBehavior>},
    {"Quillora.ChoiceAnalyticsData", Make<ChoiceAnalyticsData>},
}};

}  // namespace

void AnalyticsDataBase::Write(BinaryWriter& writer) const {
    writer.WriteInt32(V);
    writer.WriteString(id);
    WriteFields(writer);
}

void AnalyticsDataBase::Read(BinaryReader& reader) {
    // Checked before anything else is read, as the layout after it depends on the version. Inside
    // a queue the error costs only this record.
    if (reader.ReadInt32() != V) {
        throw Error("unkown version");
    }
    id = reader.ReadString();
    ReadFields(reader);
}

// A review with five stars and the id "ab12cd34" gives type "review", star 5, V 0 and that id, in
// this order.
Json AnalyticsDataBase::ToTree() const {
    Json json = Json::Map({{"type", type()}});
    AddFields(json);
    json.Set("V", V);
    json.Set("id", id);
    return json;
}

// Turns an exception into false and clears the text, so a caller never sees what it held before.
bool AnalyticsDataBase::ToJson(std::string& json) const {
    try {
        json = ToTree().ToJson();
        return true;
    } catch (const std::exception&) {
        json.clear();
        return false;
    }
}

// The order is part of the file format: reordering or adding a field makes bodies already queued
// on a device read wrongly unless the version changes too.
void MetricsAnalyticsData::WriteFields(BinaryWriter& writer) const {
    writer.WriteInt32(episode_id);
    writer.WriteInt32(chapter_id);
    writer.WriteString(key);
    writer.WriteString(value);
}

void MetricsAnalyticsData::ReadFields(BinaryReader& reader) {
    episode_id = reader.ReadInt32();
    chapter_id = reader.ReadInt32();
    key = reader.ReadString();
    value = reader.ReadString();
}

void MetricsAnalyticsData::AddFields(Json& json) const {
    json.Set("episode_id", episode_id).Set("chapter_id", chapter_id).Set("key", key).Set("value", value);
}

void MetricsAnalyticsData::PushData(std::string key, std::string value) {
    auto metric = std::make_shared<MetricsAnalyticsData>();
    // The game is tested before its save, so a metric from a menu without a running game keeps the
    // ids 0 and 0.
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance(); game && game->LoadedSaveData) {
        metric->episode_id = game->LoadedSaveData->EpisodeId;
        metric->chapter_id = game->LoadedSaveData->ChapterId;
    }
    metric->key = std::move(key);
    metric->value = std::move(value);
    AnalyticsHelper::PushData(std::move(metric), true);
}

void AssetDownloadAnalyticsData::WriteFields(BinaryWriter& writer) const {
    writer.WriteInt32(drama_id);
    writer.WriteInt32(episode_id);
    writer.WriteInt32(chapter_id);
    writer.WriteInt32(asset_num);
    writer.WriteDouble(ms);
}

void AssetDownloadAnalyticsData::ReadFields(BinaryReader& reader) {
    drama_id = reader.ReadInt32();
    episode_id = reader.ReadInt32();
    chapter_id = reader.ReadInt32();
    asset_num = reader.ReadInt32();
    ms = reader.ReadDouble();
}

void AssetDownloadAnalyticsData::AddFields(Json& json) const {
    json.Set("drama_id", drama_id)
        .Set("episode_id", episode_id)
        .Set("chapter_id", chapter_id)
        .Set("asset_num", asset_num)
        .Set("ms", ms);
}

void ReviewAnalyticsData::WriteFields(BinaryWriter& writer) const {
    writer.WriteInt32(star);
}

void ReviewAnalyticsData::ReadFields(BinaryReader& reader) {
    star = reader.ReadInt32();
}

// JSON fields are found by name, so their order need not follow the binary one.
void ReviewAnalyticsData::AddFields(Json& json) const {
    json.Set("star", star);
}

void UserClickBehavior::WriteFields(BinaryWriter& writer) const {
    writer.WriteInt32(did);
    writer.WriteInt32(eid);
    writer.WriteInt32(thtype);
    writer.WriteInt32(order);
    writer.WriteString(group);
}

void UserClickBehavior::ReadFields(BinaryReader& reader) {
    did = reader.ReadInt32();
    eid = reader.ReadInt32();
    thtype = reader.ReadInt32();
    order = reader.ReadInt32();
    group = reader.ReadString();
}

void UserClickBehavior::AddFields(Json& json) const {
    json.Set("did", did).Set("eid", eid).Set("thtype", thtype).Set("order", order).Set("group", group);
}

void ChoiceAnalyticsData::WriteFields(BinaryWriter& writer) const {
    writer.WriteInt32(drama_id);
    writer.WriteInt32(episode_id);
    writer.WriteInt32(chapter_id);
    writer.WriteInt32(choice_id);
    writer.WriteInt32(question_id);
}

void ChoiceAnalyticsData::ReadFields(BinaryReader& reader) {
    drama_id = reader.ReadInt32();
    episode_id = reader.ReadInt32();
    chapter_id = reader.ReadInt32();
    choice_id = reader.ReadInt32();
    question_id = reader.ReadInt32();
}

void ChoiceAnalyticsData::AddFields(Json& json) const {
    json.Set("drama_id", drama_id)
        .Set("episode_id", episode_id)
        .Set("chapter_id", chapter_id)
        .Set("choice_id", choice_id)
        .Set("question_id", question_id);
}

// Compares the whole name, case included. Null leaves it to the caller to decide what an unknown
// kind means.
AnalyticsRecord AnalyticsData::Create(std::string_view kindName) {
    for (const auto& [name, make] : KINDS) {
        if (name == kindName) {
            return make();
        }
    }
    return nullptr;
}

void AnalyticsData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(V);
    writer.WriteInt32(static_cast<std::int32_t>(list.size()));
    for (const AnalyticsRecord& record : list) {
        writer.WriteString(record->KindName());
        // The length goes before the body, so a reader can step over a record it cannot use. The
        // list must hold no null record.
        content::BinaryIOExtensions::WriteBuffer(writer, [&record](BinaryWriter& block) { record->Write(block); });
    }
}

void AnalyticsData::Read(BinaryReader& reader) {
    // Cleared first, so an early return leaves an empty queue or just the records read so far,
    // without old ones mixed in.
    list.clear();
    if (reader.ReadInt32() > V) {
        return;
    }
    // With a count of 3 and a file that ends inside the third record, the first two stay in the
    // list.
    for (size_t count = reader.ReadCount(SMALLEST_RECORD); count > 0; --count) {
        std::string kind;
        ByteView body;
        try {
            kind = reader.ReadString();
            body = reader.Take(reader.CheckCount(reader.ReadInt32()));
        } catch (const std::exception& error) {
            // The file was cut short inside this record: those before it are whole.
            Log::Warning("The analytics queue ends early: {}", error.what());
            return;
        }
        AnalyticsRecord record = Create(kind);
        if (!record) {
            // Unlike a damaged body, this ends the whole read; the records before it are already
            // in the list.
            throw Error("unknown analytics record {}", kind);
        }
        // The next record starts where the block's length says, whatever this one made of its body. A record that
        // cannot be read whole would stay queued for ever without an id, so it goes.
        BinaryReader block(body);
        try {
            // Added only after a complete read, so a half-filled record never reaches the queue.
            record->Read(block);
            list.push_back(std::move(record));
        } catch (const std::exception& error) {
            Log::Warning("A queued {} was dropped: {}", kind, error.what());
        }
    }
}

// The count is not written, as the array shows it; an empty queue gives an empty "list" and V 0.
Json AnalyticsData::ToTree() const {
    Json records = Json::Array();
    for (const AnalyticsRecord& record : list) {
        records.Add(record->ToTree());
    }
    return Json::Map({{"list", std::move(records)}, {"V", V}});
}

// All or nothing: one record that cannot be rendered makes the whole queue answer false.
bool AnalyticsData::ToJson(std::string& json) const {
    try {
        json = ToTree().ToJson();
        return true;
    } catch (const std::exception&) {
        json.clear();
        return false;
    }
}

}  // namespace quillora::data
