#include "server/api/batch.h"

namespace quillora::server {

namespace {

Value Keep(Batch& batch, const Call& call) {
    batch.database.AddEvent(batch.account.id, call.Text("id"), ToJson(call.Whole()));
    return true;
}

/// Metrics ride on other requests, so a record that cannot be read is left out instead of failing them.
Value KeepMetrics(Batch& batch, const Call& call) {
    const Value upload = ParseJson(call.Text("json")).value_or(Value());
    Value stored = Value::array();
    if (!upload.contains("list")) {
        return stored;
    }
    for (const Value& record : upload.at("list")) {
        if (record.contains("id") && record.at("id").is_string()) {
            batch.database.AddEvent(batch.account.id, call.Text("id"), ToJson(record),
                                    record.at("id").get<std::string>());
            stored.push_back(record.at("id"));
        }
    }
    return stored;
}

}  // namespace

Handlers ReportHandlers() {
    return {{"011001", Keep}, {"011002", KeepMetrics}, {"011003", Keep}, {"011004", Keep},
            {"011005", Keep}, {"011006", Keep},        {"050010", Keep}, {"090001", Keep}};
}

}  // namespace quillora::server
