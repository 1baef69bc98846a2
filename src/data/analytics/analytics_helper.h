#pragma once

#include <string>

#include "data/analytics/analytics_data.h"
#include "platform/codec/msg_pack.h"

namespace quillora::data {

/// Queues analytics records and hands them to the API client in batches. A request that finds the queue pickable
/// takes a batch with SyncStart and PickData, and ends with Unpack of its reply, if it succeeded, and SyncEnd; only
/// the records that the server acknowledges leave the queue, so a failed request loses nothing.
class AnalyticsHelper {
public:
    /// About the most JSON bytes of one batch: the record that crosses it still goes.
    static constexpr size_t max_byte_size = 10000;
    /// A stored queue of more JSON bytes than this is dropped at start.
    static constexpr size_t limit_byte_size = 100000;

    /// Gives the record an id, queues it and saves the queue; once queuing is off, only a forced record.
    static void PushData(AnalyticsRecord data, bool force = false);
    static bool IsEnble();
    /// Switches queuing off for the rest of the run, as the server asks with the reply header "X-analytics: 0".
    static void Diactivate();

    /// There are records, and no batch is on its way.
    static bool IsPickable();
    static void SyncStart();
    static void SyncEnd();
    /// The JSON text of the next batch, oldest first; "{}" when it cannot be written.
    static std::string PickData();
    /// Applies the acknowledgement "011002" of a reply map.
    static void Unpack(const MsgPack& reply);
    /// Removes the records of these ids and saves the queue.
    static void ResponseAnalytics(const MsgPack& value);
    /// Whether the queue's JSON form is more than limit_byte_size bytes.
    static bool ValidateSize(const AnalyticsData& data);
};

}  // namespace quillora::data
