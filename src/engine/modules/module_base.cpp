/*
 * Runs the lifecycle shared by stage modules and supplies the helpers for script arguments,
 * easing, places and JSON. Between OnStart and OnDestroy a module is registered with both the
 * command thread and the scene-state manager, and each update checks the screen size before the
 * module's own work. Argument text is split by NamedArgs, and the Parse helpers and ParseKey turn
 * unreadable numbers into fallbacks instead of failing. A Location is either a name or
 * coordinates: Lerp resolves names through LocationFromId and Framing, while Apply hands a name to
 * the canvas unresolved.
 */
#include "engine/modules/module_base.h"

#include <cmath>

#include "canvas/runtime/canvas_manager.h"
#include "engine/command_thread.h"
#include "foundation/screen_util.h"
#include "platform/core/text.h"

namespace quillora::engine {

void StageModule::OnStart() {
    // The size is reported but not kept, so the first frame reports it once more.
    OnResize(ScreenUtil::width(), ScreenUtil::height());
    CommandThread::RegisterResponder(*this);
    SceneStateManager::RegisterModule(*this);
}

void StageModule::OnUpdate() {
    const int width = ScreenUtil::width();
    const int height = ScreenUtil::height();
    // The size is polled, and the resize is reported ahead of OnModuleUpdate, so that the module's
    // work in the same frame already follows the new size.
    if (width != m_prevWidth || height != m_prevHeight) {
        OnResize(width, height);
        m_prevWidth = width;
        m_prevHeight = height;
    }
    OnModuleUpdate();
}

void StageModule::OnDestroy() {
    CommandThread::UnregisterResponder(*this);
    SceneStateManager::UnregisterModule(*this);
}

// Absent text and text that does not parse both end in the fallback, so a caller cannot tell the
// two apart.
float ParseFloatOr(const std::optional<std::string>& text, float fallback) {
    return text ? ParseFloat(*text).value_or(fallback) : fallback;
}

int ParseIntOr(const std::optional<std::string>& text, int fallback) {
    return text ? ParseInt(*text).value_or(fallback) : fallback;
}

bool ParseBoolOr(const std::optional<std::string>& text, bool fallback) {
    return text ? ParseBool(*text).value_or(fallback) : fallback;
}

std::optional<std::string> ArgAt(Args args, size_t index) {
    return index < args.size() ? std::optional(args[index]) : std::nullopt;
}

NamedArgMap NamedArgs(Args args, size_t offset, std::span<const std::string_view> defaultNames) {
    NamedArgMap named;
    size_t positional = 0;
    for (size_t i = offset; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const size_t colon = arg.find(':');
        // Only the first colon splits, so "a:b:c" gives key "a" and value "b:c". An argument that
        // begins with a colon counts as positional and keeps it. When a key comes twice, the later
        // value replaces the earlier one.
        if (colon != std::string_view::npos && colon >= 1) {
            std::string_view key = TrimEnd(arg.substr(0, colon));
            while (!key.empty() && key.back() == '"') {
                key.remove_suffix(1);
            }
            std::string_view value = TrimStart(arg.substr(colon + 1));
            while (!value.empty() && value.front() == '"') {
                value.remove_prefix(1);
            }
            named[std::string(key)] = std::string(value);
        } else if (positional < defaultNames.size()) {
            named[std::string(defaultNames[positional++])] = std::string(arg);
        }
    }
    return named;
}

// A key written without a value, as in "x:", is found with an empty text, which differs from a key
// that is absent.
std::optional<std::string> Lookup(const NamedArgMap& args, std::string_view key) {
    const auto found = args.find(std::string(key));
    return found == args.end() ? std::nullopt : std::optional(found->second);
}

// Expects k from 0 to 1 and does not clamp. The back curves leave that range on purpose: "inback"
// at 0.5 gives about -0.088. The expo curves miss their ends slightly, "outexpo" at 1 giving about
// 0.999, so a caller that needs exact ends must handle them itself, as Lerp does.
float Ease(std::string_view name, float k) {
    constexpr float c1 = 1.70158f;
    constexpr float c2 = 2.5949094f;
    constexpr float c3 = 2.70158f;
    constexpr float c4 = 3.5949094f;
    if (name == "inquad") {
        return k * k;
    }
    if (name == "outquad") {
        return k * (2.0f - k);
    }
    if (name == "inoutquad") {
        return k < 0.5f ? 2.0f * k * k : (4.0f - 2.0f * k) * k - 1.0f;
    }
    if (name == "incube") {
        return k * k * k;
    }
    if (name == "outcube") {
        return 1.0f + std::pow(k - 1.0f, 3.0f);
    }
    if (name == "inoutcube") {
        return k < 0.5f ? 4.0f * k * k * k : 1.0f + 4.0f * std::pow(k - 1.0f, 3.0f);
    }
    if (name == "inexpo") {
        return std::exp2(10.0f * (k - 1.0f));
    }
    if (name == "outexpo") {
        return 1.0f - std::exp2(-10.0f * k);
    }
    if (name == "inoutexpo") {
        const float a = 2.0f * k - 1.0f;
        return k < 0.5f ? 0.5f * std::exp2(10.0f * a) : 0.5f * (2.0f - std::exp2(-10.0f * a));
    }
    if (name == "inback") {
        return k * k * (c3 * k - c1);
    }
    if (name == "outback") {
        const float b = k - 1.0f;
        return 1.0f + b * b * (c1 + c3 * b);
    }
    if (name == "inoutback") {
        const float a = 2.0f * k;
        if (a <= 1.0f) {
            return a * a * (c4 * a - c2) / 2.0f;
        }
        const float b = a - 2.0f;
        return (b * b * (c2 + c4 * b) + 2.0f) / 2.0f;
    }
    return k;
}

Location Location::Clone() const {
    Location copy;
    if (id) {
        copy.id = id;
    } else {
        copy.x = x;
        copy.y = y;
        copy.scale = scale;
    }
    return copy;
}

bool Location::ParseKey(std::string_view key, std::string_view value) {
    const std::optional<std::string> text{std::string(value)};
    if (key == "x") {
        x = ParseFloatOr(text, 0.0f);
    } else if (key == "y") {
        y = ParseFloatOr(text, 0.0f);
    } else if (key == "scale") {
        scale = ParseFloatOr(text, 1.0f);
    } else if (key == "posID") {
        // An empty value clears the name, so the coordinates count again. Setting x, y or scale
        // leaves a name in place, and the name still wins.
        id = value.empty() ? std::nullopt : text;
    } else {
        return false;
    }
    return true;
}

bool Location::Compare(const Location& other, float eps) const {
    // A name never equals coordinates, even where both would show the same place, since names are
    // not resolved here.
    if (id || other.id) {
        return id == other.id;
    }
    return std::abs(x - other.x) < eps && std::abs(y - other.y) < eps && std::abs(scale - other.scale) < eps;
}

void Location::Apply(const std::string& objectName) const {
    // An empty name is treated like none and goes to the coordinate call.
    if (id.value_or("").empty()) {
        canvas::CanvasManager::SetPos(objectName, GetPos(), scale);
    } else {
        canvas::CanvasManager::SetPos(objectName, *id);
    }
}

Location Location::LocationFromId(const std::string& id) {
    // A name that the canvas does not know stands at 0, 0 with scale and influence 1.
    const canvas::PosScale place = canvas::CanvasManager::GetObjectPosScale(id);
    const Vec2 design(static_cast<float>(canvas::CanvasManager::Width()),
                      static_cast<float>(canvas::CanvasManager::Height()));
    return Framing(place.Pos, place.Scale, place.Influence, design);
}

Location Location::Framing(Vec2 position, float scale, float influence, Vec2 designSize) {
    // A layer that follows the camera only partly needs a stronger framing, hence the inverse.
    // With influence 0.5, scale 1.5, position x 800 and design width 1000, g is 2, s is 2 and x
    // becomes 2 * (1200 - 500) / 2 = 700. An influence near zero counts as 1.
    const float g = influence > 0.0001f ? 1.0f / influence : 1.0f;
    float s = 1.0f + g * (scale - 1.0f);
    // Keeps the divisions below away from zero and negative scales: influence 0.5 with scale 0.5
    // would give exactly 0.
    if (s < 0.0001f) {
        s = 1.0f;
    }
    Location framing;
    framing.x = g * (position.x * scale - designSize.x / 2.0f) / s;
    framing.y = g * (position.y * scale - designSize.y / 2.0f) / s;
    framing.scale = s;
    return framing;
}

Location Location::Lerp(const Location& from, const Location& to, float k, const std::optional<std::string>& ease) {
    // The ends are returned unresolved, so a named end keeps its name, whereas the steps between
    // carry coordinates only.
    if (k <= 0.0f) {
        return from;
    }
    if (k >= 1.0f) {
        return to;
    }
    const float e = Ease(ease.value_or(""), k);
    const Location a = from.id ? LocationFromId(*from.id) : from;
    const Location b = to.id ? LocationFromId(*to.id) : to;
    Location step;
    step.x = a.x + e * (b.x - a.x);
    step.y = a.y + e * (b.y - a.y);
    // Equal steps multiply the scale by equal factors: from 1 to 4, an eased value of 0.5 gives 2,
    // not 2.5.
    step.scale = a.scale * std::pow(b.scale / a.scale, e);
    return step;
}

Json Location::ToJson() const {
    return Json::Map({{"id", id}, {"x", x}, {"y", y}, {"scale", scale}});
}

Location Location::FromJson(const Json& value) {
    Location location;
    location.id = OptionalString(value, "id");
    location.x = value.GetFloat("x");
    location.y = value.GetFloat("y");
    location.scale = value.GetFloat("scale", 1.0f);
    return location;
}

std::optional<std::string> OptionalString(const Json& value, std::string_view key) {
    const Json* member = value.Find(key);
    return member ? member->AsOptionalString() : std::nullopt;
}

Json VariablesToJson(const Variables& variables) {
    Json map = Json::Map();
    for (const auto& [name, value] : variables) {
        map.Set(name, Json(value));
    }
    return map;
}

Variables VariablesFromJson(const Json* value) {
    Variables variables;
    if (value && !value->IsNull()) {
        for (const auto& [name, text] : value->AsMap()) {
            // A null text still creates its entry, so the key survives a round trip through
            // VariablesToJson.
            variables[name] = text.AsOptionalString();
        }
    }
    return variables;
}

}  // namespace quillora::engine
