#include "foundation/text/string_util.h"

#include <arpa/inet.h>

#include "foundation/text/string_validator.h"
#include "platform/core/random.h"
#include "platform/core/text.h"

namespace quillora::inline foundation::StringUtil {

bool NickNameValidae(std::string_view name, int max) {
    return !name.empty() && std::cmp_less_equal(Utf16Length(name), max) && StringValidator::ValidateString(name);
}

Pattern CreateValidEmailRegex() {
    return Pattern(R"re(^(?!\.)("([^"\r\\]|\\["\r\\])*"|([-a-z0-9!#$%&'*+/=?^_`{|}~]|(?<!\.)\.)*)(?<!\.))re"
                   R"re(@[a-z0-9][\w\.-]*[a-z0-9]\.[a-z][a-z\.]*[a-z]$)re",
                   Pattern::Case::IGNORE);
}

bool EmailIsValid(std::string_view emailAddress) {
    static const Pattern ValidEmailRegex = CreateValidEmailRegex();
    return ValidEmailRegex.IsMatch(emailAddress);
}

std::string GetRandomString(int length) {
    constexpr std::string_view CHARACTERS = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    for (int i = 0; i < length; ++i) {
        text += CHARACTERS[RandomInt(0, CHARACTERS.size())];
    }
    return text;
}

bool IPValidate(const std::string& ipString) {
    in6_addr address{};
    return inet_pton(AF_INET, ipString.c_str(), &address) == 1 || inet_pton(AF_INET6, ipString.c_str(), &address) == 1;
}

}  // namespace quillora::inline foundation::StringUtil
