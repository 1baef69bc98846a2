#pragma once

#include "api/messages/api_request.h"

// The languages, their text tables, and the user's choice of one.
namespace quillora::api {

class LanguageListRequest : public ApiRequest {
public:
    CallMaps packed() const override;
};

class I18nMasterRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::int32_t LangugeId = 0;
};

/// Asks for the language's table in the same batch unless a current copy is cached. Reading `packed` loads the
/// cached copy.
class LanguageSelectRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::int32_t language_id = 0;
};

}  // namespace quillora::api
