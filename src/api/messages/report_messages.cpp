/*
 * Packs a failed call or a logged error into a batch of one map, under text that the caller has
 * already put together.
 */
#include "api/messages/report_messages.h"

#include "api/api_define.h"

namespace quillora::api {

CallMaps ErrorReportRequest::packed() const {
    return {CallMap(ApiDefine::AN_ERROR_REPORT, {{"request", ApiRequest}, {"response", ApiResponse}})};
}

CallMaps StackTraceReportRequest::packed() const {
    return {
        CallMap(ApiDefine::AN_STACK_TRACE_REPORT, {{"condition", Condition}, {"type", Type}, {"trace", StackTrace}})};
}

}  // namespace quillora::api
