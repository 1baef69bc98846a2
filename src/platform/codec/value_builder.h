#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/error.h"

namespace quillora::inline platform {

/// Assembles a Json or MsgPack value from a parser's events. A repeated key replaces the earlier member in place.
template <class Value>
class ValueBuilder {
public:
    void Open(Value container) {
        if (m_open.size() >= Value::MAX_DEPTH) {
            throw Error("values are nested more than {} deep", Value::MAX_DEPTH);
        }
        m_open.push_back({std::move(container), {}, {}});
    }

    void Key(std::string key) { m_open.back().key = std::move(key); }

    void Put(Value value) {
        if (m_open.empty()) {
            m_result = std::move(value);
        } else if (m_open.back().container.IsArray()) {
            m_open.back().container.Add(std::move(value));
        } else {
            PutMember(m_open.back(), std::move(value));
        }
    }

    void Close() {
        Value container = std::move(m_open.back().container);
        m_open.pop_back();
        Put(std::move(container));
    }

    Value TakeResult() { return std::move(m_result); }

private:
    struct Level {
        Value container;
        std::string key;
        /// Keeps a map with very many members from taking quadratic time.
        std::unordered_map<std::string, size_t> positions;
    };

    static void PutMember(Level& level, Value value) {
        auto& members = level.container.AsMap();
        const auto [position, isNew] = level.positions.try_emplace(level.key, members.size());
        if (isNew) {
            members.emplace_back(std::move(level.key), std::move(value));
        } else {
            members[position->second].second = std::move(value);
        }
    }

    std::vector<Level> m_open;
    Value m_result;
};

}  // namespace quillora::inline platform
