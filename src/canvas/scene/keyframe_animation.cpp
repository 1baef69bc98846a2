/*
 * Reads keyframe XML into typed curves and turns their times from seconds into whole milliseconds.
 * LoadXML resets the loop flag and the length, checks the root, then passes each usable curve
 * element to ReadCurve, which converts the children through KeyValue and KeyTime. The longest
 * curve sets the animation's length, which GetCurve later writes into the curve it hands out.
 */
#include "canvas/scene/keyframe_animation.h"

#include "canvas/scene/scene_node.h"
#include "platform/codec/xml.h"
#include "platform/core/error.h"

namespace quillora::canvas {
namespace {

// A missing or empty attribute counts as 0, so a key may leave out a zero; other text that is not
// a number throws.
float KeyValue(const XmlNode& key, std::string_view attribute) {
    const std::optional<std::string> text = key.Attribute(attribute);
    return !text || text->empty() ? 0.0f : attribute_text::ToFloat(*text);
}

const std::vector<const XmlNode*> ElementsOnly(const XmlNode& parent) {
    std::vector<const XmlNode*> elements;
    for (const XmlNode& child : parent.children) {
        if (!child.IsElement()) {
            throw Error("line {}: <{}> may hold only elements", child.line, parent.name);
        }
        elements.push_back(&child);
    }
    return elements;
}

template <class T>
Animation::Curve<T> ReadCurve(const XmlNode& element, bool looped) {
    Animation::Curve<T> curve;
    for (const XmlNode* key : ElementsOnly(element)) {
        // The key element's own name is not checked; any child element counts as a key.
        const int time = KeyTime(KeyValue(*key, "t"));
        if constexpr (std::is_same_v<T, Vec2>) {
            curve.frames.emplace_back(time, Vec2(KeyValue(*key, "x"), KeyValue(*key, "y")));
        } else {
            curve.frames.emplace_back(time, KeyValue(*key, "v"));
        }
    }
    curve.looped = looped;
    // The last key in file order gives the length, even if an earlier one has a later time.
    curve.length = curve.frames.empty() ? 0 : curve.frames.back().first;
    return curve;
}

}  // namespace

int KeyTime(float seconds) {
    // The largest int32 is not a float, but the float above it is.
    constexpr float LIMIT = 2147483648.0f;
    const float ms = seconds * 1000.0f;
    // Negated so that NaN also enters this branch, where it gives 0; casting it to int would be
    // undefined.
    if (!(ms < LIMIT)) {
        return ms > 0.0f ? INT32_MAX : 0;
    }
    return ms <= -LIMIT ? INT32_MIN : static_cast<int>(ms);
}

bool Animation::LoadXML(std::string_view text) {
    looped = false;
    length = 0;
    const XmlNode root = XmlNode::Parse(text, "keyframe animation");
    if (root.name != "animation") {
        return false;
    }
    const std::optional<std::string> loop = root.Attribute("loop");
    if (!loop) {
        throw Error("line {}: <animation> needs loop=\"true\" or loop=\"false\"", root.line);
    }
    looped = attribute_text::ToBool(*loop);
    m_curves.emplace();
    for (const XmlNode* element : ElementsOnly(root)) {
        if (element->name != "curve") {
            continue;
        }
        const std::string name = element->GetString("name");
        const std::string type = element->GetString("type");
        if (name.empty() || (type != "vec2" && type != "float")) {
            continue;
        }
        AnyCurve curve =
            type == "vec2" ? AnyCurve(ReadCurve<Vec2>(*element, looped)) : AnyCurve(ReadCurve<float>(*element, looped));
        // Curves ending at 1000 and 2500 ms give 2500.
        length = std::max(length, std::visit([](const auto& read) { return read.length; }, curve));
        m_curves->emplace_back(name, std::move(curve));
    }
    return true;
}

}  // namespace quillora::canvas
