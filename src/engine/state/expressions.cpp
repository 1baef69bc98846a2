/*
 * Keeps the story's number and text variables and evaluates the script's assignments and
 * conditions over them. Eval replaces each name with its current value, and ExpressionResult
 * rewrites the operators into XPath and has the XPath evaluator compute the number. Compare splits
 * a condition into parts and evaluates each side, or hands a condition with parentheses to
 * MathCompare as one formula. Unset variables count as 0 throughout, so scripts need not declare
 * them. ToJson and FromJson carry both variable maps to and from one JSON text.
 */
#include "engine/state/expressions.h"

#include <cmath>
#include <limits>

#include "platform/codec/json.h"
#include "platform/codec/xml.h"
#include "platform/core/text.h"

namespace quillora::engine {
namespace {

// Differences below this count as equal, so a rounded 0.1+0.2 still equals 0.3.
constexpr float EQUAL_TOLERANCE = 0.001f;

bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNamePart(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

/// A value as XPath reads it back: no exponent, no locale; the endless ones as divisions.
std::string WriteNumber(float value) {
    // XPath has no literals for these values, so a division yields them. The parentheses keep the
    // division a single operand inside a larger formula.
    if (std::isnan(value)) {
        return "(0 div 0)";
    }
    if (std::isinf(value)) {
        return value > 0 ? "(1 div 0)" : "(-1 div 0)";
    }
    return FormatNumber(value);
}

/// The first position of `part`, when it stands after the first character.
std::optional<size_t> FindAfterFirst(std::string_view text, std::string_view part) {
    // Only the first occurrence counts: when it stands at position 0 the result is empty, even if
    // the part occurs again later.
    const size_t at = text.find(part);
    return at != std::string_view::npos && at > 0 ? std::optional(at) : std::nullopt;
}

// JSON has no infinity, so it becomes the largest float of the same sign.
float Finite(float value) {
    if (std::isinf(value)) {
        return std::copysign(std::numeric_limits<float>::max(), value);
    }
    return value;
}

}  // namespace

// Handles "name=formula", "name++" and "name--"; anything else returns false and changes nothing.
// The first "=" splits the text, and the formula may read the variable it sets: with gold at 5,
// "gold=gold+2" stores 7.
bool Expressions::Assign(std::string_view expression) {
    if (expression.empty()) {
        return false;
    }
    if (const std::optional<size_t> equals = FindAfterFirst(expression, "=")) {
        const std::string name(Trim(expression.substr(0, *equals)));
        if (name.empty()) {
            return false;
        }
        Variables[name] = Eval(expression.substr(*equals + 1));
        return true;
    }
    const std::string_view trimmed = Trim(expression);
    const bool up = trimmed.ends_with("++");
    if (!up && !trimmed.ends_with("--")) {
        return false;
    }
    const std::string name(TrimEnd(trimmed.substr(0, trimmed.size() - 2)));
    if (name.empty()) {
        return false;
    }
    // Get supplies 0 for an unset name, so a first "hp++" stores 1 and a first "hp--" stores -1.
    Variables[name] = Get(name) + (up ? 1.0f : -1.0f);
    return true;
}

// An absent or empty condition is false, and so is an empty tail, as in "a==1&&".
bool Expressions::Compare(std::optional<std::string_view> expression) const {
    if (!expression) {
        return false;
    }
    std::string_view text = *expression;
    for (;;) {
        if (text.empty()) {
            return false;
        }
        // Splitting at an operator could cut through a pair of parentheses, so this test must come
        // before the splits.
        if (Contains(text, "(") && !Contains(text, "\"")) {
            return MathCompare(text);
        }
        // Splitting at "||" before "&&" makes "&&" bind tighter: "a==1||b==1&&c==1" is tried as
        // "a==1", then as "b==1&&c==1". The loop goes on with the right side only if the left is
        // false.
        if (const std::optional<size_t> orAt = FindAfterFirst(text, "||")) {
            if (Compare(text.substr(0, *orAt))) {
                return true;
            }
            text = text.substr(*orAt + 2);
            continue;
        }
        if (const std::optional<size_t> andAt = FindAfterFirst(text, "&&")) {
            if (!Compare(text.substr(0, *andAt))) {
                return false;
            }
            text = text.substr(*andAt + 2);
            continue;
        }
        const std::optional<size_t> equal = FindAfterFirst(text, "==");
        const std::optional<size_t> notEqual = FindAfterFirst(text, "!=");
        if (!equal && !notEqual) {
            return MathCompare(text);
        }
        // Whichever operator comes first decides the comparison.
        if (equal && (!notEqual || *equal < *notEqual)) {
            return std::abs(Eval(text.substr(0, *equal)) - Eval(text.substr(*equal + 2))) < EQUAL_TOLERANCE;
        }
        return std::abs(Eval(text.substr(0, *notEqual)) - Eval(text.substr(*notEqual + 2))) >= EQUAL_TOLERANCE;
    }
}

// Turns logic into arithmetic, where a true comparison counts as 1: with a and b both 1,
// "(a==1)||(b==1)" becomes "(a=1)+(b=1)", which is 2 and so true. Each comparison needs its own
// parentheses, since + and * bind tighter than =. EQUAL_TOLERANCE plays no part here.
bool Expressions::MathCompare(std::string_view expression) const {
    const std::string arithmetic = ReplaceAll(ReplaceAll(ReplaceAll(expression, "||", "+"), "&&", "*"), "==", "=");
    return Eval(arithmetic) > 0.0f;
}

// With gold at 15, "gold*2" becomes "15*2" and gives 30. Every run of name characters is taken as
// a variable, so names must be replaced before ExpressionResult adds the words "div" and "mod". An
// undefined result such as 0/0 becomes 0, while infinity is kept.
float Expressions::Eval(std::string_view expression) const {
    std::string text;
    text.reserve(expression.size() + 8);
    for (size_t i = 0; i < expression.size();) {
        if (!IsNameStart(expression[i])) {
            text += expression[i++];
            continue;
        }
        const size_t start = i;
        while (i < expression.size() && IsNamePart(expression[i])) {
            ++i;
        }
        text += WriteNumber(Get(expression.substr(start, i - start)));
    }
    const float result = ExpressionResult(text);
    return std::isnan(result) ? 0.0f : result;
}

// Looks up with find, because operator[] would add each name that is merely read, and ToJson would
// then write it.
float Expressions::Get(std::string_view name) const {
    if (name.empty()) {
        return 0.0f;
    }
    const auto found = Variables.find(std::string(name));
    return found == Variables.end() ? 0.0f : found->second;
}

// Writes "7/2" as "number(7 div 2)", which gives 3.5, and "7%4" as "7 mod 4", which gives 3. The
// outer number() also turns a comparison into 1 or 0.
float Expressions::ExpressionResult(std::string_view expression) {
    std::string text = "number(";
    text.reserve(expression.size() * 2 + 8);
    for (const char c : expression) {
        switch (c) {
            case '+':
            case '-':
            case '*':
                text += ' ';
                text += c;
                text += ' ';
                break;
            case '/':
                text += " div ";
                break;
            case '%':
                text += " mod ";
                break;
            default:
                text += c;
        }
    }
    text += ')';
    return static_cast<float>(EvaluateXPathNumber(text));
}

// Counts in bytes. A length past the end is cut short: "hello" from 3 with length 10 gives "lo".
std::string Expressions::Substring(std::string_view text, int from, int length) {
    if (length <= 0 || from < 0 || static_cast<size_t>(from) >= text.size()) {
        return "";
    }
    return std::string(text.substr(static_cast<size_t>(from), static_cast<size_t>(length)));
}

std::string Expressions::Substring(std::string_view text, int from) {
    if (from <= 0 || static_cast<size_t>(from) >= text.size()) {
        return "";
    }
    return std::string(text.substr(static_cast<size_t>(from)));
}

std::string Expressions::ToJson() const {
    Json numbers = Json::Map();
    for (const auto& [name, value] : Variables) {
        numbers.Set(name, Finite(value));
    }
    Json texts = Json::Map();
    for (const auto& [name, value] : StringVariables) {
        texts.Set(name, value);
    }
    return Json::Map({{"fvar", std::move(numbers)}, {"svar", std::move(texts)}}).ToJson();
}

bool Expressions::FromJson(std::string_view json) {
    const std::optional<Json> tree = Json::TryParse(json);
    if (!tree || !tree->IsMap()) {
        return false;
    }
    try {
        // Both sections are read into locals first, so a value that throws halfway leaves the
        // current variables untouched.
        std::optional<OrderedMap<std::string, float>> numbers;
        std::optional<OrderedMap<std::string, std::string>> texts;
        if (const Json* fvar = tree->Find("fvar")) {
            numbers.emplace();
            for (const auto& [name, value] : fvar->AsMap()) {
                (*numbers)[name] = value.AsFloat();
            }
        }
        if (const Json* svar = tree->Find("svar")) {
            texts.emplace();
            for (const auto& [name, value] : svar->AsMap()) {
                (*texts)[name] = value.AsString();
            }
        }
        // A section missing from the JSON keeps its present variables, while an empty one clears
        // them.
        if (numbers) {
            Variables = std::move(*numbers);
        }
        if (texts) {
            StringVariables = std::move(*texts);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace quillora::engine
