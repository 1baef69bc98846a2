#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/ordered_map.h"

namespace quillora::engine {

/// The story variables of one save: numbers that scripts set and test, and texts that the character module keeps.
///
/// Arithmetic is an XPath 1.0 number expression: names become their values, `/` and `%` become `div` and `mod`, and
/// comparisons give 1 or 0. The rules are loose on purpose, because existing scripts depend on them: `a += 1` sets a
/// variable named "a +", and the letters of `1e5` are a variable too.
class Expressions {
public:
    /// `name = expression`, `name++` or `name--`. Answers whether something was assigned.
    bool Assign(std::string_view expression);
    /// A condition with `==`, `!=`, `||` and `&&` around arithmetic. Empty text is false.
    bool Compare(std::optional<std::string_view> expression) const;
    /// Never NaN: what cannot be evaluated is 0.
    float Eval(std::string_view expression) const;
    /// 0 for a name that was never set.
    float Get(std::string_view name) const;

    /// The value of arithmetic without names; NaN when it cannot be evaluated.
    static float ExpressionResult(std::string_view expression);
    static std::string Substring(std::string_view text, int from, int length);
    static std::string Substring(std::string_view text, int from);

    /// {"fvar":{...},"svar":{...}}. An endless number is written as the largest finite one of its sign.
    std::string ToJson() const;
    /// Text that is not a JSON object of that form changes nothing and answers false.
    bool FromJson(std::string_view json);

    OrderedMap<std::string, float> Variables;
    /// Keyed by character name, ".", part name.
    OrderedMap<std::string, std::string> StringVariables;

private:
    bool MathCompare(std::string_view expression) const;
};

}  // namespace quillora::engine
