#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/script/commands.h"
#include "engine/state/scene_state.h"
#include "foundation/scene_singleton.h"
#include "platform/core/math.h"
#include "platform/core/ordered_map.h"

namespace quillora::engine {

using NamedArgMap = OrderedMap<std::string, std::string>;

/// A component of the story scene that owns one kind of thing on the stage. The interpreter offers it commands, which
/// only edit the wanted scene state; the scene-state manager later asks it to carry out what differs.
class StageModule : public Component {
public:
    /// True when the command word is this module's, also when the command then changes nothing.
    virtual bool ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine& engine) = 0;
    /// Ends what the module waits for, so that it is ready.
    virtual void Force(bool /*playing*/) {}
    /// Modules are offered commands, and apply, in ascending order.
    virtual int GetOrder() const { return 0; }
    /// Forgets the module's own bookkeeping.
    virtual void Init() {}
    /// False while a transition that the story must wait for runs.
    virtual bool IsReady() const { return true; }
    /// Brings the stage from `applied` to `state`, and records in `applied` what it did.
    virtual void ApplyState(CommandEngine& /*engine*/, State& /*state*/, State& /*applied*/) {}
    /// Reads the module's records from a whole scene state in JSON form. Raises when a record does not fit.
    virtual void StateFromJSON(const Json& /*json*/, State& /*state*/) {}

protected:
    virtual void OnResize(int /*width*/, int /*height*/) {}
    virtual void OnModuleUpdate() {}

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    int m_prevWidth = 0;
    int m_prevHeight = 0;
};

/// The base of each stage module T, which is then the scene's one T.
template <class T>
class ModuleBase : public SceneSingleton<T, StageModule> {};

/// The number in the text, or the fallback.
float ParseFloatOr(const std::optional<std::string>& text, float fallback);
int ParseIntOr(const std::optional<std::string>& text, int fallback);
/// "true" or "false" in any case, with blanks around.
bool ParseBoolOr(const std::optional<std::string>& text, bool fallback);
/// The argument at `index`, if there is one.
std::optional<std::string> ArgAt(Args args, size_t index);

/// Reads arguments from `offset` on: "key:value" (the colon at index 1 or later) sets that key; any other argument
/// takes the next of the default names, and is dropped once they are used up. Named arguments use up no default name.
NamedArgMap NamedArgs(Args args, size_t offset, std::span<const std::string_view> defaultNames = {});
std::optional<std::string> Lookup(const NamedArgMap& args, std::string_view key);

/// An eased step by name: "inquad", "outback" and the others; any other name is linear.
float Ease(std::string_view name, float k);

/// Where a stage object stands: on a named object or scene node, or at canvas coordinates with a scale.
struct Location {
    /// When set, the coordinates are not used.
    std::optional<std::string> id;
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;

    Vec2 GetPos() const { return id ? Vec2(0.0f) : Vec2(x, y); }
    /// A location with only the id, or only the coordinates.
    Location Clone() const;
    /// Places the canvas object of that name here at once: on the named object or node, or at the coordinates.
    void Apply(const std::string& objectName) const;
    /// "x", "y", "scale" or "posID"; answers false, changing nothing, for any other key.
    bool ParseKey(std::string_view key, std::string_view value);
    /// Both named alike, or coordinates each strictly within `eps`.
    bool Compare(const Location& other, float eps) const;

    /// The place that puts the centre of the stage on the named object.
    static Location LocationFromId(const std::string& id);
    /// The same from the object's position, scale and layer influence and the canvas design size.
    static Location Framing(Vec2 position, float scale, float influence, Vec2 designSize);
    /// An eased step; the scale moves geometrically. At the ends it is `from` or `to` itself.
    static Location Lerp(const Location& from, const Location& to, float k, const std::optional<std::string>& ease);

    Json ToJson() const;
    static Location FromJson(const Json& value);
};

/// Named records in stage order: the first is furthest back. Keys stay unique as long as records come in by Set.
template <class V>
class ObjectList {
public:
    using Pair = std::pair<std::string, V>;

    /// Replaces in place, or appends in front of all. An empty key is a key like any other here, so setting it twice
    /// keeps one pair.
    void Set(const std::string& key, V record) {
        if (const int index = GetIdx(key); index >= 0) {
            list[static_cast<size_t>(index)].second = std::move(record);
        } else {
            list.emplace_back(key, std::move(record));
        }
    }
    V* Get(std::string_view key) {
        const int index = GetIdx(key);
        return key.empty() || index < 0 ? nullptr : &list[static_cast<size_t>(index)].second;
    }
    const V* Get(std::string_view key) const { return const_cast<ObjectList*>(this)->Get(key); }
    void Remove(std::string_view key) {
        const int index = GetIdx(key);
        if (index >= 0) {
            list.erase(list.begin() + index);
        }
    }
    int GetIdx(std::string_view key) const {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].first == key) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void Clear() { list.clear(); }
    int Count() const { return static_cast<int>(list.size()); }

    /// Moves `front` directly in front of `back`. A missing `back` sends `front` to the end, a missing `front` sends
    /// `back` to the start. Answers whether anything moved.
    bool Reorder(const std::optional<std::string>& back, const std::optional<std::string>& front) {
        const int b = back ? GetIdx(*back) : -1;
        const int f = front ? GetIdx(*front) : -1;
        if (b < 0) {
            if (f < 0 || f == Count() - 1) {
                return false;
            }
            Move(f, Count() - 1);
            return true;
        }
        if (f < 0) {
            if (b == 0) {
                return false;
            }
            Move(b, 0);
            return true;
        }
        if (f > b) {
            return false;
        }
        // `front` stands before `back`; once it is taken out, `back` is one place nearer the start.
        Move(f, b);
        return true;
    }

    Json ToJson() const {
        Json items = Json::Array();
        for (const auto& [key, record] : list) {
            items.Add(Json::Map({{"Key", key}, {"Value", record.ToJson()}}));
        }
        return Json::Map({{"list", std::move(items)}});
    }
    static ObjectList FromJson(const Json& value) {
        ObjectList result;
        for (const Json& item : value.GetArray("list")) {
            result.list.emplace_back(item.GetString("Key"), V::FromJson(item.At("Value")));
        }
        return result;
    }

    std::vector<Pair> list;

private:
    void Move(int from, int to) {
        Pair pair = std::move(list[static_cast<size_t>(from)]);
        list.erase(list.begin() + from);
        list.insert(list.begin() + to, std::move(pair));
    }
};

/// Brings `applied` to the keys and order of `current`, calling back for every change: adds and modifications in
/// order, then removals from behind the kept records, then, when anything moved, every pair of neighbours from the
/// back. A modification must bring the applied record up to date itself.
template <class V>
void CompareListStates(const ObjectList<V>& current, ObjectList<V>& applied,
                       const std::function<void(const std::string&, const V&)>& onAdd,
                       const std::function<void(const std::string&, const V&, V&)>& onModify,
                       const std::function<void(const std::string&, const std::string&)>& onReorder,
                       const std::function<void(const std::string&)>& onRemove) {
    bool moved = false;
    for (size_t i = 0; i < current.list.size(); ++i) {
        const auto& [key, record] = current.list[i];
        if (i >= applied.list.size()) {
            onAdd(key, record);
            applied.list.emplace_back(key, record);
            continue;
        }
        if (applied.list[i].first == key) {
            onModify(key, record, applied.list[i].second);
            continue;
        }
        const int found = applied.GetIdx(key);
        if (found > static_cast<int>(i)) {
            auto pair = std::move(applied.list[static_cast<size_t>(found)]);
            applied.list.erase(applied.list.begin() + found);
            applied.list.insert(applied.list.begin() + static_cast<long>(i), std::move(pair));
            onModify(key, record, applied.list[i].second);
        } else {
            onAdd(key, record);
            applied.list.insert(applied.list.begin() + static_cast<long>(i), {key, record});
        }
        moved = true;
    }
    const size_t count = current.list.size();
    while (applied.list.size() > count) {
        const std::string key = applied.list[count].first;
        onRemove(key);
        applied.list.erase(applied.list.begin() + static_cast<long>(count));
    }
    if (moved) {
        for (size_t i = 1; i < count; ++i) {
            onReorder(current.list[i - 1].first, current.list[i].first);
        }
    }
}

/// Reads an optional text member: null stays absent.
std::optional<std::string> OptionalString(const Json& value, std::string_view key);
/// A map of texts, in order; null values stay null.
using Variables = OrderedMap<std::string, std::optional<std::string>>;
Json VariablesToJson(const Variables& variables);
Variables VariablesFromJson(const Json* value);

}  // namespace quillora::engine
