/*
 * Builds call maps and their parameter values for the request messages, and reads entries and text
 * lists out of a reply. CallMap fixes the layout, while DecimalText and TextArray turn a message's
 * fields into values for it.
 */
#include "api/messages/api_request.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/error.h"

namespace quillora::api {

CallMaps SimpleApiRequest::packed() const {
    CallMaps maps;
    for (const std::string& code : ApiIdList) {
        maps.push_back(MsgPack::Map({{"id", code}}));
    }
    return maps;
}

MsgPack CallMap(const char* code, MsgPack::Members parameters) {
    MsgPack::Members members{{"id", code}};
    for (auto& parameter : parameters) {
        // The list already holds "id", so a parameter of that name is refused just like one given
        // twice.
        if (std::ranges::find(members, parameter.first, &MsgPack::Member::first) != members.end()) {
            throw Error("the call {} names \"{}\" twice", code, parameter.first);
        }
        members.push_back(std::move(parameter));
    }
    return MsgPack::Map(std::move(members));
}

MsgPack DecimalText(std::int64_t value) {
    return std::to_string(value);
}

MsgPack TextArray(const std::vector<std::string>& texts) {
    MsgPack::Items items;
    items.reserve(texts.size());
    for (const std::string& text : texts) {
        items.emplace_back(text);
    }
    return MsgPack::Array(std::move(items));
}

// Narrowing to float first matters: 0.3f widened to double would print as 0.30000001192092896, but
// after the cast it prints as 0.3.
std::string FloatText(double value) {
    // The shortest text that reads back as the same single-precision number, as the device itself writes one.
    return fmt::format("{}", static_cast<float>(value));
}

const MsgPack* FindEntry(const MsgPack& reply, std::string_view code) {
    return reply.Find(code);
}

std::vector<std::string> ReadTexts(const MsgPack& value) {
    std::vector<std::string> texts;
    for (const MsgPack& item : value.AsArray()) {
        texts.push_back(item.AsString());
    }
    return texts;
}

}  // namespace quillora::api
