#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/drama/drama.h"
#include "server/value.h"

namespace quillora::server {

/// A place in an author's JSON file, present or not. Reading it as the wrong thing raises an `Error` that names the
/// file and the place; the readers that take a fallback give it for an absent member.
class DescriptionNode {
public:
    /// `root` must outlive the node and every node taken from it.
    DescriptionNode(const Value& root, std::string file) : m_value(&root), m_file(std::move(file)) {}

    [[nodiscard]] bool Exists() const { return m_value != nullptr; }
    [[nodiscard]] DescriptionNode operator[](const std::string& member) const;
    /// This node, which must be present.
    [[nodiscard]] const DescriptionNode& Required() const;
    /// Refuses every member that is not listed.
    void Allow(std::initializer_list<std::string_view> members) const;

    [[nodiscard]] std::vector<DescriptionNode> Items() const;
    [[nodiscard]] std::vector<DescriptionNode> AtLeastOneItem() const;

    /// A whole number from 0.
    [[nodiscard]] int Count(int fallback = 0) const;
    /// A whole number from 1; required when there is no fallback.
    [[nodiscard]] int Positive(std::optional<int> fallback = std::nullopt) const;
    [[nodiscard]] bool Flag() const;
    [[nodiscard]] std::string String(std::string_view fallback = {}) const;
    /// A string that is present and not empty.
    [[nodiscard]] std::string Name() const;
    [[nodiscard]] std::vector<std::string> Strings() const;
    /// An object of strings, in which numbers count as their digits.
    [[nodiscard]] std::map<std::string, std::string> Table() const;
    /// The position, from 1, of this string among `names`; 1 when absent.
    [[nodiscard]] int OneOf(std::initializer_list<std::string_view> names) const;
    [[nodiscard]] LocalText Text(const std::vector<Language>& languages) const;

    [[noreturn]] void Fail(std::string_view problem) const;

private:
    [[nodiscard]] DescriptionNode Child(const Value* value, std::string place) const;
    void ExpectObject() const;

    const Value* m_value;
    std::string m_file;
    std::string m_place;
};

}  // namespace quillora::server
