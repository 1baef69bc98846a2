/*
 * Keeps the analytics queue inside the user data and controls its passage to the server. PushData
 * appends a record and saves, IsPickable gates a request, PickData copies a batch without removing
 * anything, and ResponseAnalytics erases what the reply confirms. The queue and the syncing flag
 * both live on the user data object, while the switch for unforced records is shared for the run.
 * Without user data, the calls that need the queue do nothing or report an empty result.
 */
#include "data/analytics/analytics_helper.h"

#include <algorithm>
#include <unordered_set>

#include "data/user/user_data_manager.h"
#include "foundation/text/string_util.h"
#include "platform/core/log.h"

namespace quillora::data {
namespace {

constexpr int ID_LENGTH = 8;
constexpr const char* ANALYTICS_REPLY = "011002";

/// Whether the server still wants records that are not forced. It does until it says otherwise, for this run.
struct AnalyticsSwitch {
    bool isEnable = true;
};

/// The queue's owner; without one nothing can be queued or sent.
UserDataManager* Owner() {
    return UserDataManager::Instance().Get();
}

}  // namespace

void AnalyticsHelper::PushData(AnalyticsRecord data, bool force) {
    if (!IsEnble() && !force) {
        return;
    }
    UserDataManager* user = Owner();
    if (!user) {
        Log::Warning("A {} record was not queued: there is no user data", data->type());
        return;
    }
    // The id has to be in place before the record is queued and saved, because ResponseAnalytics
    // finds acknowledged records by it.
    data->id = StringUtil::GetRandomString(ID_LENGTH);
    user->Analytics().list.push_back(std::move(data));
    user->SaveAnalyticsData();
}

bool AnalyticsHelper::IsEnble() {
    return Shared<AnalyticsSwitch>().isEnable;
}

void AnalyticsHelper::Diactivate() {
    Shared<AnalyticsSwitch>().isEnable = false;
}

bool AnalyticsHelper::IsPickable() {
    UserDataManager* user = Owner();
    if (!user) {
        return false;
    }
    const size_t count = user->Analytics().list.size();
    Log::Debug("<color='green'>Metrics: IsPickable.UserDataManager.Instance.Analytics.list.Count: {}</color>", count);
    return count > 0 && !user->IsAnalyticsSyncing;
}

// The flag makes IsPickable answer false, so a second request cannot take the same records while
// they are still in the queue. It has to be cleared with SyncEnd after a failed request too.
void AnalyticsHelper::SyncStart() {
    if (UserDataManager* user = Owner()) {
        user->IsAnalyticsSyncing = true;
    }
}

void AnalyticsHelper::SyncEnd() {
    if (UserDataManager* user = Owner()) {
        user->IsAnalyticsSyncing = false;
    }
}

std::string AnalyticsHelper::PickData() {
    UserDataManager* user = Owner();
    if (!user) {
        return "{}";
    }
    AnalyticsData batch;
    size_t total = 0;
    for (const AnalyticsRecord& record : user->Analytics().list) {
        // The total is checked before a record is added: with records of 6000, 5000 and 100 bytes,
        // the second still goes at 6000, and the third stops the loop at 11000. Only the records'
        // own JSON is counted, not the text around them.
        if (total > max_byte_size) {
            break;
        }
        std::string json;
        // A record that cannot be written is passed over and stays in the queue, so it does not
        // hold back those behind it.
        if (record->ToJson(json)) {
            total += json.size();
            batch.list.push_back(record);
        }
    }
    std::string json;
    return batch.ToJson(json) ? json : "{}";
}

void AnalyticsHelper::Unpack(const MsgPack& reply) {
    if (const MsgPack* acknowledged = reply.Find(ANALYTICS_REPLY)) {
        ResponseAnalytics(*acknowledged);
    }
}

void AnalyticsHelper::ResponseAnalytics(const MsgPack& value) {
    std::unordered_set<std::string> ids;
    for (const MsgPack& id : value.AsArray()) {
        ids.insert(id.AsString());
    }
    if (UserDataManager* user = Owner()) {
        // Ids that match no record have no effect, so a repeated acknowledgement is harmless.
        std::erase_if(user->Analytics().list,
                      [&ids](const AnalyticsRecord& record) { return ids.contains(record->id); });
        user->SaveAnalyticsData();
    }
}

// True means too large. Exactly 100000 bytes still gives false, and so does a queue that cannot be
// written as JSON.
bool AnalyticsHelper::ValidateSize(const AnalyticsData& data) {
    std::string json;
    return data.ToJson(json) && json.size() > limit_byte_size;
}

}  // namespace quillora::data
