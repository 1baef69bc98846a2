#pragma once

#include "api/messages/api_request.h"

// What the app tells the server of its own failures.
namespace quillora::api {

/// A failed call: the batch's text form, and the reply body or the error with its stack.
class ErrorReportRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::string ApiRequest;
    std::string ApiResponse;
};

/// A logged error or exception.
class StackTraceReportRequest : public api::ApiRequest {
public:
    CallMaps packed() const override;
    std::string Condition;
    std::string StackTrace;
    /// "error" or "exception".
    std::string Type;
};

}  // namespace quillora::api
