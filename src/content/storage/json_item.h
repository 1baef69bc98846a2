#pragma once

#include "platform/codec/json.h"

namespace quillora::content {

/// An object whose fields can be kept as a JSON object.
class JsonItem {
public:
    virtual ~JsonItem() = default;

    virtual Json ToJson() const = 0;
    /// Takes the members that the object knows; the fields that `json` lacks keep their values.
    virtual void FromJson(const Json& json) = 0;
};

}  // namespace quillora::content
