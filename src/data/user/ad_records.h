#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ordered_map.h"

// The promotions that the login reply carries: our own ads for other drama apps, and an invitation. They are kept for
// the run only.
namespace quillora::data {

/// An ad for another app of ours.
struct AdData {
    /// Opened when the ad is tapped.
    std::string Url;
    std::string Image;
    /// The advertised app, which also names the ad in the metrics.
    std::string PackageName;
    /// The relative chance of this ad among those of one placement.
    std::int32_t Weight = 0;
    /// The placements where it may show, such as "launch" or "menu".
    std::vector<std::string> AtList;
};

/// An offer to invite friends.
struct InviteData {
    std::optional<std::string> Title;
    std::optional<std::string> Text;
    std::optional<std::string> ActionText;
    std::optional<std::string> DeepLink;
    /// Present once the reply named it.
    std::optional<OrderedMap<std::string, std::string>> Referrer;
};

}  // namespace quillora::data
