#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/scene_singleton.h"
#include "platform/codec/json.h"

namespace quillora::engine {

class CommandEngine;
class StageModule;

/// One module's record in a scene state. The name keys it in the JSON form.
class StatePrototype {
public:
    virtual ~StatePrototype() = default;
    virtual std::string_view GetName() const = 0;
    virtual Json ToJson() const = 0;
    /// Raises an Error when the value does not fit the record.
    virtual void ReadJson(const Json& value) = 0;
    virtual std::unique_ptr<StatePrototype> Clone() const = 0;
};

/// A state record of class T, which has `Json ToJson() const` and `void ReadJson(const Json&)`.
template <class T>
class Prototype : public StatePrototype {
public:
    std::unique_ptr<StatePrototype> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

/// The records of one part of a scene state, one of each type, made on first reading.
class StateHolder {
public:
    explicit StateHolder(std::string name) : m_name(std::move(name)) {}
    StateHolder(const StateHolder& other);
    StateHolder& operator=(const StateHolder& other);
    StateHolder(StateHolder&&) = default;
    StateHolder& operator=(StateHolder&&) = default;

    const std::string& Name() const { return m_name; }

    /// Never null: a missing record is made with its initial values.
    template <class T>
    T& Get() {
        for (auto& [type, record] : m_data) {
            if (type == typeid(T)) {
                return static_cast<T&>(*record);
            }
        }
        return static_cast<T&>(*m_data.emplace_back(typeid(T), std::make_unique<T>()).second);
    }

    /// Reads the T of this holder from a whole state in JSON form; what the state lacks stays as it was.
    template <class T>
    void FromJson(const Json& state) {
        const Json* holder = state.Find(m_name);
        const std::string_view name = T().GetName();
        const Json* member = holder ? holder->Find(name) : nullptr;
        if (member) {
            T record;
            record.ReadJson(*member);
            Get<T>() = std::move(record);
        }
    }

    Json ToJson() const;

private:
    std::string m_name;
    std::vector<std::pair<std::type_index, std::unique_ptr<StatePrototype>>> m_data;
};

/// What the stage should show: a permanent part that lasts until the state is reset, and an immediate part of one-shot
/// events that every application empties.
class State {
public:
    template <class T>
    T& Permanent() {
        return permanent.Get<T>();
    }
    template <class T>
    T& Immediate() {
        return immediate.Get<T>();
    }
    void ClearImmediate() { immediate = StateHolder("immediate"); }

    /// {"permanent":{...},"immediate":{...}}.
    std::string ToJson() const;
    /// Every registered module reads its records. Text that is not a JSON object changes nothing and answers false.
    bool FromJson(std::string_view text);

    StateHolder permanent{"permanent"};
    StateHolder immediate{"immediate"};
};

/// Holds the wanted and the applied scene state and the stage modules that carry it out. Commands only edit the wanted
/// state; the interpreter decides when it is applied, and each module then changes what differs.
class SceneStateManager : public SceneSingleton<SceneStateManager> {
public:
    static void RegisterModule(StageModule& module);
    static void UnregisterModule(StageModule& module);

    /// A new applied state and a reset; every module starts again.
    static void Init();
    /// The wanted state becomes empty; the applied state stays, so the next application takes everything down.
    static void ResetState();
    static State& GetState();
    /// Null before Init.
    static State* GetAppliedState();
    /// Some module waits for a transition.
    static bool Busy();
    static void RequestApply();
    static bool IsApplyRequested();

    /// Applies the wanted state and empties its immediate part.
    static void ApplyState(const Handle<CommandEngine>& engine);
    /// Nothing without an engine or before Init.
    static void ApplyState(const Handle<CommandEngine>& engine, State& state);
    /// Takes the stage down and builds it again from the permanent part of the wanted state. The pending events are
    /// left for the next application.
    static void ReapplyState(const Handle<CommandEngine>& engine);

    /// The registered modules, in the order in which they apply.
    static std::vector<Handle<StageModule>> Modules();

protected:
    void OnStart() override { Init(); }
};

}  // namespace quillora::engine
