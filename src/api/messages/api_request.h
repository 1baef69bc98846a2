#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/codec/msg_pack.h"

// The wire format of one server call: a MessagePack map whose first key "id" names the operation by its six-digit
// code, followed by its parameters in a fixed order. A batch is an array of such maps, and its reply one map from
// code to result. Most numbers travel as decimal text; each message says where it sends integers instead.
namespace quillora::api {

using CallMaps = MsgPack::Items;

/// The base of the request messages. Each builds its call maps afresh from its fields whenever packed() is read.
class ApiRequest {
public:
    virtual ~ApiRequest() = default;

    /// What set_packed stored, unless the message builds its own.
    virtual CallMaps packed() const { return m_packed; }
    void set_packed(CallMaps maps) { m_packed = std::move(maps); }

private:
    CallMaps m_packed;
};

/// Operations that take no parameters: one map {"id": code} for each code, in order.
class SimpleApiRequest : public ApiRequest {
public:
    SimpleApiRequest() = default;
    explicit SimpleApiRequest(std::vector<std::string> codes) : ApiIdList(std::move(codes)) {}

    CallMaps packed() const override;

    std::vector<std::string> ApiIdList;
};

/// The base of the reply decoders, whose static Unpack takes the whole reply map.
class ApiResponse {};

/// A call map: "id" first, then the parameters in the order given. A key given twice raises.
MsgPack CallMap(const char* code, MsgPack::Members parameters = {});
/// An integer as the decimal text in which most calls send numbers.
MsgPack DecimalText(std::int64_t value);
/// A list of texts as an array of MessagePack strings.
MsgPack TextArray(const std::vector<std::string>& texts);
/// A single-precision number in the text form that the device writes it in.
std::string FloatText(double value);

/// The first entry of the reply with that code; none when the reply has none.
const MsgPack* FindEntry(const MsgPack& reply, std::string_view code);
/// The elements of an array of texts. Anything else raises.
std::vector<std::string> ReadTexts(const MsgPack& value);

}  // namespace quillora::api
