#pragma once

#include <string>
#include <string_view>

#include "platform/codec/pattern.h"

/// Checks of what the player types, and random identifiers.
namespace quillora::inline foundation::StringUtil {

/// Not empty, at most `max` UTF-16 units long, and of allowed characters only.
bool NickNameValidae(std::string_view name, int max);

Pattern CreateValidEmailRegex();
bool EmailIsValid(std::string_view emailAddress);

/// Lower-case letters and digits. Not for secrets.
std::string GetRandomString(int length);

/// Whether the text is an IPv4 or IPv6 address.
bool IPValidate(const std::string& ipString);

}  // namespace quillora::inline foundation::StringUtil
