/*
 * Reads a JSON description while remembering the file and the place of each value, so that every
 * complaint can say where the trouble is. Stepping to a member that is absent is no error: it
 * gives a node without a value, and the readers then return their fallback. Required turns absence
 * into a failure, and a value of the wrong type fails even where a fallback exists. Nodes point
 * into the parsed JSON rather than copy it, so the JSON must outlive them.
 */
#include "server/drama/description_node.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/error.h"

namespace quillora::server {

namespace {

// Low enough that sums of amounts and of time spans stay within the wire's 32 bits.
constexpr int MAX_NUMBER = 100'000'000;

}  // namespace

// Starting from a copy of this node carries the file name along to the child.
DescriptionNode DescriptionNode::Child(const Value* value, std::string place) const {
    DescriptionNode child = *this;
    child.m_value = value;
    child.m_place = std::move(place);
    return child;
}

void DescriptionNode::Fail(std::string_view problem) const {
    throw Error("{}: {} {}", m_file, m_place.empty() ? "the file" : m_place, problem);
}

void DescriptionNode::ExpectObject() const {
    if (Exists() && !m_value->is_object()) {
        Fail("must be an object");
    }
}

DescriptionNode DescriptionNode::operator[](const std::string& member) const {
    ExpectObject();
    // Places grow with each step, as in "slot.prizes[0].id". A member of an absent object is
    // simply absent as well.
    const Value* value = Exists() && m_value->contains(member) ? &m_value->at(member) : nullptr;
    return Child(value, m_place.empty() ? member : m_place + "." + member);
}

const DescriptionNode& DescriptionNode::Required() const {
    if (!Exists()) {
        Fail("is missing");
    }
    return *this;
}

void DescriptionNode::Allow(std::initializer_list<std::string_view> members) const {
    ExpectObject();
    if (!Exists()) {
        return;
    }
    for (const auto& member : m_value->items()) {
        // Going through the index operator gives the message the full place of the unknown member,
        // not just that of its parent.
        if (std::ranges::find(members, member.key()) == members.end()) {
            (*this)[member.key()].Fail(fmt::format("is not one of: {}", fmt::join(members, ", ")));
        }
    }
}

std::vector<DescriptionNode> DescriptionNode::Items() const {
    std::vector<DescriptionNode> items;
    if (!Exists()) {
        return items;
    }
    if (!m_value->is_array()) {
        Fail("must be a list");
    }
    for (const Value& item : *m_value) {
        // The size is read before the new item is added, so it equals the item's index, starting
        // at 0.
        items.push_back(Child(&item, fmt::format("{}[{}]", m_place, items.size())));
    }
    return items;
}

std::vector<DescriptionNode> DescriptionNode::AtLeastOneItem() const {
    // An absent list fails as missing and an empty one as empty, so callers may use the first item
    // unchecked.
    auto items = Required().Items();
    if (items.empty()) {
        Fail("must not be empty");
    }
    return items;
}

int DescriptionNode::Count(int fallback) const {
    if (!Exists()) {
        return fallback;
    }
    // Negative numbers and fractions are not of the unsigned type, so -1 and 2.5 fail here. The
    // limit is tested in 64 bits, before the value is narrowed to int.
    if (!m_value->is_number_unsigned() || m_value->get<uint64_t>() > MAX_NUMBER) {
        Fail(fmt::format("must be a whole number from 0 to {}", MAX_NUMBER));
    }
    return m_value->get<int>();
}

// The fallback is returned as given, without the test for 0. With no fallback, an absent number is
// an error.
int DescriptionNode::Positive(std::optional<int> fallback) const {
    if (!Exists() && fallback) {
        return *fallback;
    }
    const int number = Required().Count();
    if (number == 0) {
        Fail("must be above 0");
    }
    return number;
}

// An absent flag counts as false, but 0 or "false" is refused.
bool DescriptionNode::Flag() const {
    if (Exists() && !m_value->is_boolean()) {
        Fail("must be true or false");
    }
    return Exists() && m_value->get<bool>();
}

std::string DescriptionNode::String(std::string_view fallback) const {
    if (!Exists()) {
        return std::string(fallback);
    }
    if (!m_value->is_string()) {
        Fail("must be a string");
    }
    return m_value->get<std::string>();
}

std::string DescriptionNode::Name() const {
    std::string name = Required().String();
    if (name.empty()) {
        Fail("must not be empty");
    }
    return name;
}

std::vector<std::string> DescriptionNode::Strings() const {
    std::vector<std::string> strings;
    for (const DescriptionNode& item : Items()) {
        strings.push_back(item.Name());
    }
    return strings;
}

std::map<std::string, std::string> DescriptionNode::Table() const {
    ExpectObject();
    std::map<std::string, std::string> table;
    if (Exists()) {
        for (const auto& member : m_value->items()) {
            // Numbers are kept as their JSON text, so 5 becomes "5". Anything else must be a
            // string.
            table[member.key()] = member.value().is_number() ? member.value().dump() : (*this)[member.key()].String();
        }
    }
    return table;
}

// Returns the position counted from 1: with the names "a" and "b", "b" gives 2. An absent value
// counts as the first name, so the list must not be empty.
int DescriptionNode::OneOf(std::initializer_list<std::string_view> names) const {
    const auto* const found = std::ranges::find(names, String(*names.begin()));
    if (found == names.end()) {
        Fail(fmt::format("must be one of: {}", fmt::join(names, ", ")));
    }
    return static_cast<int>(found - names.begin()) + 1;
}

LocalText DescriptionNode::Text(const std::vector<Language>& languages) const {
    // A plain string serves every language, and an absent text becomes an empty one.
    if (!Exists() || !m_value->is_object()) {
        return {.fallback = String(), .byIso = {}};
    }
    // In the object form, the first language must be there because it is the fallback for the
    // others, which may be left out. The list of languages must not be empty.
    LocalText text{.fallback = (*this)[languages.front().iso].Required().String(), .byIso = Table()};
    for (const auto& [iso, translation] : text.byIso) {
        if (std::ranges::find(languages, iso, &Language::iso) == languages.end()) {
            (*this)[iso].Fail("is not one of the drama's languages");
        }
    }
    return text;
}

}  // namespace quillora::server
