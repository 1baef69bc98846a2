/*
 * Compares a pattern with a resource name from the front, one character at a time, and recurses
 * where a star leaves several ways to go on.
 */
#include "server/drama/asset_pattern.h"

namespace quillora::server {

namespace {

bool Matches(std::string_view pattern, std::string_view name) {
    // A used-up pattern also accepts a name that goes on with a slash: "bg" matches "bg/a.png" but
    // not "bgm/a.png".
    if (pattern.empty()) {
        return name.empty() || name.front() == '/';
    }
    if (pattern.front() != '*') {
        const bool same =
            !name.empty() && (pattern.front() == '?' ? name.front() != '/' : pattern.front() == name.front());
        return same && Matches(pattern.substr(1), name.substr(1));
    }
    if (pattern.starts_with("**/") && Matches(pattern.substr(3), name)) {
        return true;
    }
    const bool crossesFolders = pattern.starts_with("**");
    const std::string_view rest = pattern.substr(crossesFolders ? 2 : 1);
    // The star swallows one more character each round until the rest fits. A single star gives up
    // at a slash.
    for (; !Matches(rest, name); name.remove_prefix(1)) {
        if (name.empty() || (name.front() == '/' && !crossesFolders)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool MatchesAssetPattern(std::string_view pattern, std::string_view resourceName) {
    // Matches looks for the slash in the name itself, so "bg/" must become "bg".
    if (pattern.ends_with('/')) {
        pattern.remove_suffix(1);
    }
    return Matches(pattern, resourceName);
}

}  // namespace quillora::server
