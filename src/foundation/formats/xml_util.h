#pragma once

#include <string_view>

#include "platform/codec/xml.h"
#include "platform/core/files.h"

/// Records to and from XML. A record has `static T FromXml(const XmlNode& root)` and, to be written,
/// `XmlNode ToXml() const`. Every failure is thrown to the caller.
namespace quillora::inline foundation::XmlUtil {

template <class T>
T DeserializeXml(std::string_view xml) {
    return T::FromXml(XmlNode::Parse(xml));
}

template <class T>
T Deserialize(const Path& filename) {
    return T::FromXml(XmlNode::Parse(ReadTextFile(filename), filename.string()));
}

/// Writes UTF-8 with a byte-order mark.
template <class T>
const T& Seialize(const Path& filename, const T& data) {
    WriteFile(filename, "\xEF\xBB\xBF" + data.ToXml().ToXml());
    return data;
}

}  // namespace quillora::inline foundation::XmlUtil
